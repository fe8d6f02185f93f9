/*
 * Reads a picture's size from the fixed start of a PNG, checking the bytes in layers that rely on
 * one another: signature, length, chunk framing, checksum, then the values. The first failed check
 * returns its own error, so a damaged header is reported by its checksum before its size or format
 * is judged. Nothing after the header chunk is looked at.
 */
#include "screenshots/png_size.h"

#include <zlib.h>

#include <cstddef>
#include <string>

namespace vantorix::screenshots {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kHeaderType = "IHDR";
constexpr std::uint32_t kHeaderLength = 13;
constexpr std::uint32_t kLargestDimension = 0x7FFFFFFF;
// signature, chunk length and type, the header's 13 bytes, its checksum
constexpr std::size_t kHeaderEnd = 8 + 8 + kHeaderLength + 4;

// Does no bounds check: the caller must know that four bytes exist from `offset` on.
std::uint32_t big_endian_at(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  // Without the cast, a byte from 0x80 up would be negative where char is signed and would set all
  // the higher bits.
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

common::AppError unreadable(std::string_view reason) {
  return common::AppError::message("Unreadable PNG: " + std::string(reason));
}

// Whether the bit depth is one the colour type allows.
bool is_valid_format(unsigned bit_depth, unsigned colour_type) {
  switch (colour_type) {
    case 0:
      return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8 || bit_depth == 16;
    case 3:
      return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8;
    case 2:
    case 4:
    case 6:
      return bit_depth == 8 || bit_depth == 16;
    default:
      return false;
  }
}

}  // namespace

common::Result<PngSize> read_png_size(std::string_view bytes) {
  if (!bytes.starts_with(kSignature)) return common::AppError::message(std::string(kNotAPng));
  // kHeaderEnd is 33; past this check every fixed offset below is in range, the last read being
  // the checksum at 29 to 32.
  if (bytes.size() < kHeaderEnd) return unreadable("the header is cut short");
  if (big_endian_at(bytes, 8) != kHeaderLength || bytes.substr(12, 4) != kHeaderType) {
    return unreadable("the picture does not begin with its header");
  }
  // The checksum covers the chunk's type and data but not its length: 17 bytes from offset 12.
  const auto* checked = reinterpret_cast<const Bytef*>(bytes.data() + 12);
  if (crc32(0L, checked, 4 + kHeaderLength) != big_endian_at(bytes, 16 + kHeaderLength)) {
    return unreadable("the header's checksum does not match");
  }
  const std::uint32_t width = big_endian_at(bytes, 16);
  const std::uint32_t height = big_endian_at(bytes, 20);
  if (width == 0 || height == 0 || width > kLargestDimension || height > kLargestDimension) {
    return unreadable("the header holds an invalid size");
  }
  const auto bit_depth = static_cast<unsigned char>(bytes[24]);
  const auto colour_type = static_cast<unsigned char>(bytes[25]);
  const auto compression = static_cast<unsigned char>(bytes[26]);
  const auto filter = static_cast<unsigned char>(bytes[27]);
  const auto interlace = static_cast<unsigned char>(bytes[28]);
  if (!is_valid_format(bit_depth, colour_type) || compression != 0 || filter != 0 || interlace > 1) {
    return unreadable("the header holds an invalid format");
  }
  return PngSize{width, height};
}

}  // namespace vantorix::screenshots
