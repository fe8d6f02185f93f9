/*
 * Checks how pictures and drawn overlays are composed into YUV 4:2:0 frames, using small synthetic
 * planes whose pixel values can be worked out by hand. Planes builds both the source pictures and
 * the target frames; place_picture or blend_overlay then writes into a frame's bytes, and the
 * tests read single samples back. Luma runs from 16 for black to 235 for white, so partial
 * coverage shows as a value in between.
 */
#include "library/export/frame_composition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace vantorix::library {
namespace {

// Packed YUV 4:2:0 planes of width × height: luma from `luma(x, y)`, chroma from `chroma(x, y)`.
struct Planes {
  std::uint32_t width;
  std::uint32_t height;
  std::vector<std::uint8_t> bytes;

  // Width and height must be even. For 8 × 4 the buffer has 48 bytes: 32 of luma, then 8 of U and
  // 8 of V.
  template <class Luma, class Chroma>
  Planes(std::uint32_t w, std::uint32_t h, Luma luma, Chroma chroma) : width(w), height(h), bytes(w * h * 3 / 2) {
    for (std::uint32_t y = 0; y < h; ++y) {
      for (std::uint32_t x = 0; x < w; ++x) bytes[y * w + x] = luma(x, y);
    }
    for (std::uint32_t y = 0; y < h / 2; ++y) {
      for (std::uint32_t x = 0; x < w / 2; ++x) {
        bytes[w * h + y * (w / 2) + x] = chroma(x, y);
        // V is the complement of U, so swapped chroma planes would show in a comparison of the
        // bytes.
        bytes[w * h + (w / 2) * (h / 2) + y * (w / 2) + x] = 255 - chroma(x, y);
      }
    }
  }

  // The view points into bytes, so this object must outlive it and the vector must not be resized
  // meanwhile.
  platform::Yuv420View view() const {
    const std::size_t luma = std::size_t{width} * height;
    return {width, height, {bytes.data(), bytes.data() + luma, bytes.data() + luma + luma / 4}, {width, width / 2, width / 2}};
  }
  std::uint8_t y(std::uint32_t x, std::uint32_t row) const { return bytes[row * width + x]; }
  // Column and row count chroma samples, so each step spans two luma pixels.
  std::uint8_t u(std::uint32_t x, std::uint32_t row) const { return bytes[width * height + row * (width / 2) + x]; }
};

// Close to neutral colour: U is 128 and the constructor makes V 127.
constexpr auto kFlat = [](std::uint32_t, std::uint32_t) -> std::uint8_t { return 128; };

TEST(FramePlacement, APictureAtItsOwnSizeIsCopiedExactlyAndAZoomSamplesBetweenItsPixels) {
  // Each column differs by 20 and each row by 1, so a shifted sample is noticed. The largest luma
  // is 16 + 140 + 3 = 159, which fits a byte.
  const Planes picture(8, 4, [](std::uint32_t x, std::uint32_t y) { return static_cast<std::uint8_t>(16 + 20 * x + y); },
                       [](std::uint32_t x, std::uint32_t y) { return static_cast<std::uint8_t>(60 + 30 * x + y); });
  Planes frame(8, 4, [](auto, auto) { return 0; }, kFlat);
  // Comparing the whole buffer also covers both chroma planes, and allows no rounding at this
  // scale.
  place_picture(frame.bytes, 8, 4, picture.view(), {{0, 0, 8, 4}, {}});
  EXPECT_EQ(frame.bytes, picture.bytes);

  // Mirrored, as a camera shows its user: each row reads right to left.
  Planes mirrored(8, 4, [](auto, auto) { return 0; }, kFlat);
  place_picture(mirrored.bytes, 8, 4, picture.view(), {{0, 0, 8, 4}, {}, true});
  for (std::uint32_t x = 0; x < 8; ++x) EXPECT_EQ(mirrored.y(x, 2), picture.y(7 - x, 2)) << "column " << x;
  EXPECT_EQ(mirrored.u(0, 1), picture.u(3, 1));

  // Twice the size from the top-left corner: the frame shows the picture's left half, each output
  // pixel read halfway between the source pixels it falls on.
  Planes zoomed(8, 4, [](auto, auto) { return 0; }, kFlat);
  place_picture(zoomed.bytes, 8, 4, picture.view(), {{0, 0, 16, 8}, {}});
  for (std::uint32_t x = 0; x < 8; ++x) {
    // Pixel centres lie at half positions: column 3 reads from 3.5 / 2 - 0.5 = 1.25, giving 16 +
    // 25 + 0.25 = 41.25 in row 1. Column 0 would read from -0.25 and is held at the picture's
    // edge.
    const double source_x = std::max(0.0, (x + 0.5) / 2 - 0.5);
    const double expected = 16 + 20 * source_x + std::max(0.0, (1 + 0.5) / 2 - 0.5);
    EXPECT_NEAR(zoomed.y(x, 1), expected, 1.0) << "column " << x;
  }
  EXPECT_NEAR(zoomed.u(3, 0), 60 + 30 * ((3 + 0.5) / 2 - 0.5), 1.0);
}

TEST(FramePlacement, RoundedAndFractionalClipsShowThePictureOnlyWhereTheyCover) {
  const Planes white(16, 16, [](auto, auto) { return 235; }, kFlat);
  const auto beneath = [](auto, auto) { return 16; };
  struct Row {
    const char* name;
    PicturePlacement placement;
    std::uint32_t x;
    std::uint32_t y;
    int expected;
  };
  // Coverage mixes 16 and 235: half gives 125.5, expected as 126, and about 0.98 at the middle of
  // the rounded edge gives 231. Several clips intersect: (5, 5) lies in the first of the two but
  // not the second, while (7, 7) lies in both. An empty clip list leaves the picture unclipped.
  const std::vector<Row> rows = {
      {"a rounded corner keeps what lies beneath", {{0, 0, 16, 16}, {{0, 0, 16, 16, 8}}}, 0, 0, 16},
      {"the middle of a rounded clip is the picture", {{0, 0, 16, 16}, {{0, 0, 16, 16, 8}}}, 8, 8, 235},
      {"the middle of its edge is the picture, nearly whole", {{0, 0, 16, 16}, {{0, 0, 16, 16, 8}}}, 0, 8, 231},
      {"a clip edge halfway across a pixel mixes the two", {{0, 0, 16, 16}, {{0.5, 0, 15.5, 16, 0}}}, 0, 4, 126},
      {"the picture's own edge halfway across a pixel too", {{0, 0, 15.5, 16}, {}}, 15, 4, 126},
      {"outside every clip is left alone", {{0, 0, 16, 16}, {{4, 4, 4, 4, 0}, {6, 6, 8, 8, 0}}}, 5, 5, 16},
      {"inside every clip is the picture", {{0, 0, 16, 16}, {{4, 4, 4, 4, 0}, {6, 6, 8, 8, 0}}}, 7, 7, 235},
      {"a picture off the frame draws nothing", {{16, 0, 16, 16}, {}}, 15, 0, 16},
      {"a picture of no size draws nothing", {{0, 0, 0, 16}, {}}, 0, 0, 16},
  };
  for (const Row& row : rows) {
    // A new frame for each row, since blending onto an earlier result would change the mix.
    Planes frame(16, 16, beneath, kFlat);
    place_picture(frame.bytes, 16, 16, white.view(), row.placement);
    EXPECT_NEAR(frame.y(row.x, row.y), row.expected, 1) << row.name;
  }
}

TEST(FrameOverlay, BlendsWhereItWasDrawnByItsCoverageAndLeavesTheRestAlone) {
  // A 3 × 2 drawing at (3, 1) of an 8 × 4 frame: opaque white, half-covering red, and untouched.
  const std::vector<std::uint8_t> rgba = {
      255, 255, 255, 255, 255, 0, 0, 128, 0, 0, 0, 0,  //
      255, 255, 255, 255, 255, 0, 0, 128, 0, 0, 0, 0,
  };
  auto overlay = overlay_from_rgba(rgba, 3, 1, 3, 2, 8, 4);
  ASSERT_TRUE(overlay);
  // Grown to whole chroma samples: from (2, 0) to (6, 4).
  EXPECT_EQ((std::vector<std::uint32_t>{overlay->x, overlay->y, overlay->width, overlay->height}),
            (std::vector<std::uint32_t>{2, 0, 4, 4}));
  Planes frame(8, 4, [](auto, auto) { return 16; }, kFlat);
  // Chroma uses the mean coverage of the four pixels under a sample. For x 4 to 5 and y 0 to 1
  // only (4, 1) is drawn, so the mean alpha is 128 / 4 = 32 and V comes to about 128 + 112 × 32 /
  // 255 = 142.
  blend_overlay(frame.bytes, 8, 4, *overlay);
  EXPECT_EQ(frame.y(3, 1), 235) << "opaque white";
  EXPECT_NEAR(frame.y(4, 1), 16 + (63 - 16) * 128 / 255.0, 1) << "red at half coverage";
  EXPECT_EQ(frame.y(5, 1), 16) << "drawn transparent";
  EXPECT_EQ(frame.y(3, 0), 16) << "grown edge, never drawn";
  EXPECT_EQ(frame.y(0, 1), 16) << "outside the overlay";
  // The chroma sample under the half-covering red leans to red (V above neutral) by its coverage.
  EXPECT_NEAR(frame.bytes[8 * 4 + 8 + 2], 128 + (240 - 128) * 32 / 255.0, 2);
  // The 24 bytes hold 3 × 2 pixels; 3 × 3 would need 36.
  EXPECT_FALSE(overlay_from_rgba(rgba, 3, 1, 3, 3, 8, 4)) << "pixels of another size";
  // Only the drawing's first pixel, opaque white, falls inside the frame, at its last corner.
  auto outside = overlay_from_rgba(rgba, 7, 3, 3, 2, 8, 4);
  ASSERT_TRUE(outside);
  Planes untouched(8, 4, [](auto, auto) { return 16; }, kFlat);
  blend_overlay(untouched.bytes, 8, 4, *outside);
  EXPECT_EQ(untouched.y(7, 3), 235) << "the part inside the frame";
  EXPECT_EQ(untouched.y(6, 3), 16) << "grown edge, never drawn";
}

}  // namespace
}  // namespace vantorix::library
