#pragma once

#include "common/result.h"
#include "platform/image.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// PNG and JPEG files in memory and on their way to disk. Errors carry the codec's own text for
// the caller's sentence.
// Thread-safe: pure functions.
namespace vantorix::platform {

// The most pixels a decoder accepts: a header that claims more is refused before any pixel memory
// is taken (2^28 pixels are 1 GiB of RGBA).
inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 28;
// The most memory the PNG reader gives one chunk (a huge text or ICC chunk is refused).
inline constexpr std::size_t kPngChunkMemoryLimit = 64 * 1024 * 1024;

struct ImageSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

// Whether the bytes begin with the eight bytes of the PNG signature.
bool has_png_signature(std::span<const std::uint8_t> bytes);

// A decoded PNG as its pixels are stored, 8 bits a sample: palettes and samples of fewer bits
// expanded, a transparency chunk turned into an alpha channel, 16-bit samples reduced.
struct DecodedPng {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA.
  std::uint32_t channels = 0;
  std::vector<std::uint8_t> pixels;  // rows from the top, width × channels bytes a row
};
common::Result<DecodedPng> decode_png(std::span<const std::uint8_t> bytes);

// A PNG or JPEG (told apart by their first bytes) as straight RGBA. Fails with the decoder's text,
// and for a header that claims more than kMaxDecodedPixels.
common::Result<Image> decode_image(std::span<const std::uint8_t> bytes);

// How a PNG is written. The defaults are the encoder's own choices (zlib's level, adaptive row
// filters); a low level with one fixed filter writes several times faster at a modest cost in size.
struct PngEncoding {
  enum class Colour { Rgb, Rgba };
  Colour colour = Colour::Rgb;  // Rgb drops every fourth byte of the RGBA input
  int zlib_level = -1;          // -1: zlib's default
  enum class RowFilter { Adaptive, None, Sub, Up, Paeth };
  RowFilter filter = RowFilter::Adaptive;
};

// Receives the encoded bytes in order; false stops the encoding with a write failure.
using PngSink = std::function<bool(std::span<const std::uint8_t> bytes)>;

// Encodes RGBA pixels (`stride` bytes a row, rows from the top) as a PNG of 8 bits a sample, not
// interlaced, with no chunk but the header, the image data and the end. Fails with the encoder's
// text for a width or height of 0, too few pixels, or a sink that refused bytes.
common::Result<void> encode_png(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba,
                                std::size_t stride, const PngEncoding& encoding, const PngSink& sink);

}  // namespace vantorix::platform
