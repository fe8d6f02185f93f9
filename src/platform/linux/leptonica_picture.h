#pragma once

#include "common/result.h"
#include "platform/image_recognition.h"

#include <leptonica/allheaders.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Pictures decoded by Leptonica for the recognisers. Thread-safe: pure functions over their
// arguments.
namespace vantorix::platform::linux {

struct PixDestroyer {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using Picture = std::unique_ptr<Pix, PixDestroyer>;

// Decodes PNG, JPEG, TIFF, GIF, WebP, BMP or PNM bytes, told apart by their content. The size in
// the header is checked first, so a picture of more than kMaxRecognitionPixels pixels is refused
// with TooLarge before anything is allocated for its pixels; other failures are Failed.
common::Result<Picture, RecognitionError> decode_picture(std::span<const std::uint8_t> encoded);

// The picture's luminance, one byte a pixel, rows from the top without padding.
std::vector<std::uint8_t> luminance_bytes(Pix& picture);

}  // namespace vantorix::platform::linux
