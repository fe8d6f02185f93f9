#pragma once

#include "platform/image_recognition.h"

#include <cstdint>
#include <span>
#include <vector>

// Reads barcodes and 2-D codes of every format ZXing-C++ knows. Thread-safe: pure functions.
namespace vantorix::platform::linux {

// The codes in a picture given as luminance bytes (one a pixel, rows from the top), in the order
// ZXing finds them. Content that is not text (binary data, or text in an unknown character set)
// has no payload. Symbologies carry the names of kSymbologyNamePrefix: ZXing's QRCode is "…QR",
// MicroQRCode "…MicroQR", DataBar "…GS1DataBar", ITF "…I2of5"; the rest keep their names.
std::vector<CodeObservation> read_codes(std::span<const std::uint8_t> luminance, int width, int height);

}  // namespace vantorix::platform::linux
