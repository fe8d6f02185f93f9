#pragma once

#include "common/result.h"
#include "platform/image_codecs.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace vantorix::platform {

// How the strip encoder works: the number of strips (one thread each) and zlib's level.
struct PngStripEncoding {
  std::uint32_t strips = 4;
  int zlib_level = 1;
};

// Encodes RGBA pixels (`stride` bytes a row, rows from the top) as an RGB PNG of 8 bits a sample,
// the alpha bytes dropped, with every row Sub-filtered and the image data deflated with
// run-length matches, strip by strip on threads of their own: the file a PNG decoder reads as
// any other, made several times faster than one deflate stream would allow. No chunk but the
// header, the image data and the end. Fails as encode_png does.
// Thread-safe: pure; blocks until every strip is done.
common::Result<void> encode_png_in_strips(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                                          std::size_t stride, const PngStripEncoding& encoding, const PngSink& sink);

}  // namespace vantorix::platform
