/*
 * Exercises image decoding and PNG encoding on pictures held in memory. Decoding is tried on
 * several PNG channel layouts, a JPEG, an oversized header and damaged data. Encoding is tried
 * with bad arguments, with a sink that reports failure, and in a round trip from the strip encoder
 * back through the decoder. The encoders hand their output to a callback, whose return value says
 * whether the bytes were taken.
 */
#include "platform/image_codecs.h"

#include "platform/png_strips.h"

#include "support/png_fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::platform {
namespace {

TEST(ImageCodecs, EveryPngColourTypeDecodesToStraightRgba) {
  struct Case {
    int channels;
    std::vector<std::uint8_t> pixel;
  };
  // Grey is copied to R, G and B. The layouts with 2 and 4 channels carry alpha, which stays 90
  // and does not scale the colours; the other two get an opaque 255.
  const std::vector<Case> cases = {
      {1, {90, 90, 90, 255}}, {2, {90, 90, 90, 90}}, {3, {90, 90, 90, 255}}, {4, {90, 90, 90, 90}}};
  for (const auto& c : cases) {
    auto image = decode_image(test_support::plain_png(3, 2, c.channels, 90));
    ASSERT_TRUE(image) << c.channels;
    EXPECT_EQ(image->width, 3u);
    EXPECT_EQ(image->height, 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(image->rgba.begin(), image->rgba.begin() + 4), c.pixel) << c.channels;
  }
}

TEST(ImageCodecs, JpegsDecodeToo) {
  auto image = decode_image(test_support::plain_jpeg(16, 8, 200, 30, 40));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 16u);
  EXPECT_EQ(image->height, 8u);
  // JPEG is lossy, so each colour may be off by 4, but it stores no alpha and the result must be
  // exactly opaque.
  EXPECT_NEAR(image->rgba[0], 200, 4);
  EXPECT_NEAR(image->rgba[1], 30, 4);
  EXPECT_NEAR(image->rgba[2], 40, 4);
  EXPECT_EQ(image->rgba[3], 255);
}

TEST(ImageCodecs, HeadersThatClaimHugeSizesAreRefusedBeforeAnyPixelIsAllocated) {
  const auto claimed = test_support::png_header_only(40000, 40000);  // 1.6 × 10^9 pixels
  const auto decoded = decode_image(claimed);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().display(), "the image is too large (40000 × 40000 pixels)");
}

TEST(ImageCodecs, BrokenDataFailsWithTheDecodersText) {
  auto png = test_support::plain_png(4, 4, 3, 1);
  // The closing IEND chunk takes 12 bytes and the checksum before it 4, so removing 20 reaches 4
  // bytes into the compressed data.
  png.resize(png.size() - 20);  // cut inside the image data
  const std::vector<std::vector<std::uint8_t>> broken = {{},
                                                         {'G', 'I', 'F', '8', '9', 'a'},
                                                         png,
                                                         std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
                                                         {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}};
  for (const auto& bytes : broken) {
    const auto decoded = decode_image(bytes);
    ASSERT_FALSE(decoded) << bytes.size();
    EXPECT_FALSE(decoded.error().display().empty());
  }
}

TEST(ImageCodecs, TheEncoderRefusesEmptyImagesAndShortPixelData) {
  // One byte short of the 64 that 4 × 4 pixels of 4 bytes need.
  const std::vector<std::uint8_t> pixels(4 * 4 * 4 - 1, 0);
  // This sink accepts everything, so the two failures below come from the arguments and not from
  // the output.
  const PngSink keep = [](std::span<const std::uint8_t>) { return true; };
  EXPECT_FALSE(encode_png(0, 4, pixels, 0, {}, keep));
  EXPECT_FALSE(encode_png(4, 4, pixels, 16, {}, keep));
  const PngSink refuse = [](std::span<const std::uint8_t>) { return false; };
  const std::vector<std::uint8_t> enough(4 * 4 * 4, 0);
  const auto refused = encode_png(4, 4, enough, 16, {}, refuse);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "the output could not be written");
}

TEST(ImageCodecs, StripsMakeOnePngThatDecodesToEveryPixel) {
  struct Case {
    std::uint32_t width, height, strips;
  };
  // The sizes include pictures with fewer rows than strips (1 row for 4 strips) and a height the
  // strips do not divide evenly (7 rows in 3).
  for (const Case& c : std::vector<Case>{{1, 1, 4}, {3, 2, 4}, {300, 7, 3}, {640, 480, 4}, {5, 9, 1}}) {
    const Image image = test_support::pattern_image(c.width, c.height);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(encode_png_in_strips(c.width, c.height, image.rgba, image.stride(), {.strips = c.strips},
                                     [&](std::span<const std::uint8_t> bytes) {
                                       png.insert(png.end(), bytes.begin(), bytes.end());
                                       return true;
                                     }));
    const auto decoded = decode_png(png);
    ASSERT_TRUE(decoded) << c.width << "x" << c.height << ": " << decoded.error().display();
    // The PNG holds no alpha, so the loop below steps by 3 through the decoded pixels and by 4
    // through the source.
    ASSERT_EQ(decoded->channels, 3u);
    for (std::size_t i = 0; i < std::size_t{c.width} * c.height; ++i) {
      for (int k = 0; k < 3; ++k) ASSERT_EQ(decoded->pixels[i * 3 + k], image.rgba[i * 4 + k]) << i;
    }
  }
}

}  // namespace
}  // namespace vantorix::platform
