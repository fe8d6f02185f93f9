/*
 * Feeds hand-built picture headers to read_article_image and compares the whole result. Each
 * accepted header says 800 × 500, written the way its format stores it, so a wrong offset or byte
 * order shows as a wrong size; the rest of the table must give no image.
 */
#include "agents/article_image.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantorix::agents {
namespace {

// Takes numbers because a zero byte in a plain literal would end the string.
std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int value : values) text.push_back(static_cast<char>(value));
  return text;
}

// Fills up with zero bytes and never shortens the head.
std::string padded(std::string head, std::size_t size) {
  head.resize(std::max(head.size(), size), '\0');
  return head;
}

TEST(ReadArticleImage, TellsTypeAndSizeAsTheInterfacesImageRecordDoes) {
  // Big-endian: 3 × 256 + 32 = 800 and 256 + 244 = 500. The header is 24 bytes, so the 23 of the
  // cut case lack the last byte of the height.
  const std::string png = "\x89PNG\r\n\x1a\n" + bytes({0, 0, 0, 13}) + "IHDR" + bytes({0, 0, 3, 32, 0, 0, 1, 244});
  // A JPEG whose APP0 segment comes before the start of frame (SOF0: height 500, width 800).
  const std::string jpeg = bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 17, 8, 1, 244, 3, 32, 3, 0, 0});
  const std::string riff = "RIFF" + bytes({0, 0, 0, 0}) + "WEBP";
  // VP8X stores each side less one in three little-endian bytes: 31 + 3 × 256 = 799 and 243 + 256
  // = 499.
  const std::string vp8x = padded(riff + "VP8X" + std::string(8, '\0') + bytes({31, 3, 0, 243, 1, 0}), 30);
  // VP8L packs both sides less one into 14 bits each, lowest first: 0x7CC31F holds 799 in its low
  // 14 bits and 499 above them.
  const std::string vp8l = padded(riff + "VP8L" + std::string(5, '\0') + bytes({0x1F, 0xC3, 0x7C, 0}), 30);
  // Little-endian and not reduced by one: 32 + 3 × 256 = 800.
  const std::string vp8 = padded(riff + "VP8 " + std::string(10, '\0') + bytes({32, 3, 244, 1}), 30);
  const std::string gif = "GIF89a" + bytes({32, 3, 244, 1});
  const std::vector<std::pair<std::string, std::optional<ArticleImage>>> cases = {
      {png, ArticleImage{"image/png", 800, 500}},
      {jpeg, ArticleImage{"image/jpeg", 800, 500}},
      {vp8x, ArticleImage{"image/webp", 800, 500}},
      {vp8l, ArticleImage{"image/webp", 800, 500}},
      {vp8, ArticleImage{"image/webp", 800, 500}},
      {gif, ArticleImage{"image/gif", 800, 500}},
      {png.substr(0, 23), std::nullopt},  // the header cut short
      {"\x89PNG\r\n\x1a\n" + bytes({0, 0, 0, 13}) + "IHDR" + std::string(8, '\0'), std::nullopt},  // no size
      {bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0, 0}), std::nullopt},                           // no start of frame
      {riff + "VP8X", std::nullopt},
      {"RIFF.U", std::nullopt},  // shorter than where "WEBP" would be
      {"GIF8", std::nullopt},
      {"<svg/>", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [given, expected] : cases) EXPECT_EQ(read_article_image(given), expected) << given.size();
}

}  // namespace
}  // namespace vantorix::agents
