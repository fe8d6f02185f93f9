/*
 * Checks read_png_size on headers built here byte by byte. Their checksum is computed by crc_of,
 * so a bad size or format is refused for its own sake and not for a wrong checksum.
 */
#include "screenshots/png_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vantorix::screenshots {
namespace {

std::string big_endian(std::uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

std::uint32_t crc_of(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The signature and a header chunk with these fields, its checksum right.
std::string png_head(std::uint32_t width, std::uint32_t height, char bit_depth = 8, char colour_type = 6,
                     char interlace = 0) {
  const std::string chunk =
      "IHDR" + big_endian(width) + big_endian(height) + std::string{bit_depth, colour_type, 0, 0, interlace};
  // The trailing text is no complete chunk; a reader that went on past the 33 header bytes would
  // trip over it.
  return std::string("\x89PNG\r\n\x1a\n", 8) + big_endian(13) + chunk + big_endian(crc_of(chunk)) + "IDAT…";
}

TEST(PngSize, ReadsTheHeaderAlone) {
  EXPECT_EQ(read_png_size(png_head(1440, 900)).value(), (PngSize{1440, 900}));
  // 0x7FFFFFFF is the largest side accepted; 0x80000000 is refused below.
  EXPECT_EQ(read_png_size(png_head(0x7FFFFFFF, 1, 16, 0, 1)).value(), (PngSize{0x7FFFFFFF, 1}));
  EXPECT_EQ(read_png_size(png_head(3, 4, 1, 3)).value(), (PngSize{3, 4}));
}

TEST(PngSize, RefusesWhatIsNoReadablePng) {
  const std::string good = png_head(10, 20);
  std::string bad_checksum = good;
  // Byte 29 is the first of the checksum, after 8 + 4 + 4 + 13 bytes.
  bad_checksum[29] ^= 0x01;
  std::string not_header = good;
  // Byte 12 starts the chunk type. The checksum covers it too, yet the sentence expected is the
  // one about the beginning, so the type is tested before the checksum.
  not_header[12] = 'i';
  struct Case {
    std::string bytes;
    std::string sentence;
  };
  // Eight bytes are a whole signature without a header, and 32 are one short of its end. A palette
  // picture (type 3) cannot have 16 bits, colour type 5 does not exist, and interlace is 0 or 1.
  const Case cases[] = {
      {"", "The edited screenshot is not a PNG"},
      {good.substr(0, 7), "The edited screenshot is not a PNG"},
      {"\xFF\xD8\xFF\xE0JFIF and more bytes of a JPEG file", "The edited screenshot is not a PNG"},
      {good.substr(0, 8), "Unreadable PNG: the header is cut short"},
      {good.substr(0, 32), "Unreadable PNG: the header is cut short"},
      {bad_checksum, "Unreadable PNG: the header's checksum does not match"},
      {not_header, "Unreadable PNG: the picture does not begin with its header"},
      {png_head(0, 5), "Unreadable PNG: the header holds an invalid size"},
      {png_head(5, 0x80000000), "Unreadable PNG: the header holds an invalid size"},
      {png_head(5, 5, 16, 3), "Unreadable PNG: the header holds an invalid format"},
      {png_head(5, 5, 8, 5), "Unreadable PNG: the header holds an invalid format"},
      {png_head(5, 5, 8, 6, 2), "Unreadable PNG: the header holds an invalid format"},
  };
  for (const Case& c : cases) {
    auto size = read_png_size(c.bytes);
    ASSERT_FALSE(size) << c.sentence;
    EXPECT_EQ(size.error().display(), c.sentence);
  }
}

}  // namespace
}  // namespace vantorix::screenshots
