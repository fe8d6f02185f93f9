/*
 * Turns encoded picture bytes into a Leptonica picture, and such a picture into a plain array of
 * gray values. Decoding goes in two steps, the header and then the pixels, with the limit on size
 * applied between them. The gray step leaves its input as it is and works on a temporary 8-bit
 * copy.
 */
#include "platform/linux/leptonica_picture.h"

#include <cstddef>
#include <string>

namespace vantorix::platform::linux {
namespace {

constexpr std::string_view kNotAPicture = "The data is not a picture in a format that can be read";
constexpr std::string_view kDamaged = "The picture is damaged or in an unsupported variant of its format";

RecognitionError failed(std::string_view description) {
  return RecognitionError{RecognitionFailure::Failed, std::string(description)};
}

}  // namespace

common::Result<Picture, RecognitionError> decode_picture(std::span<const std::uint8_t> encoded) {
  l_int32 format = 0;
  l_int32 width = 0;
  l_int32 height = 0;
  if (pixReadHeaderMem(encoded.data(), encoded.size(), &format, &width, &height, nullptr, nullptr, nullptr) != 0 ||
      width <= 0 || height <= 0) {
    return failed(kNotAPicture);
  }
  // Both sides are positive by now, and widening them first keeps the product exact: 100,000 ×
  // 100,000 is 10,000,000,000, too much for 32 bits.
  if (std::uint64_t(width) * std::uint64_t(height) > kMaxRecognitionPixels) {
    return RecognitionError{RecognitionFailure::TooLarge,
                            std::to_string(width) + " × " + std::to_string(height) + " pixels"};
  }
  Picture picture(pixReadMem(encoded.data(), encoded.size()));
  if (!picture) return failed(kDamaged);
  return picture;
}

std::vector<std::uint8_t> luminance_bytes(Pix& picture) {
  const Picture gray(pixConvertTo8(&picture, 0));
  const auto width = static_cast<std::size_t>(pixGetWidth(&picture));
  const auto height = static_cast<std::size_t>(pixGetHeight(&picture));
  std::vector<std::uint8_t> bytes(width * height);
  // The array is already at full size and zeroed, so a failed conversion still returns width ×
  // height bytes.
  if (!gray) return bytes;
  const l_uint32* data = pixGetData(gray.get());
  const auto words_per_row = static_cast<std::size_t>(pixGetWpl(gray.get()));
  // Leptonica keeps pixels in 32-bit words, most significant byte first: its byte macro reads
  // them in picture order on any machine.
  for (std::size_t y = 0; y < height; ++y) {
    // Rows start on whole words: 5 gray pixels take 2 words, so row 1 starts 8 bytes into the data
    // but at byte 5 of the result.
    const l_uint32* row = data + y * words_per_row;
    for (std::size_t x = 0; x < width; ++x) bytes[y * width + x] = static_cast<std::uint8_t>(GET_DATA_BYTE(row, x));
  }
  return bytes;
}

}  // namespace vantorix::platform::linux
