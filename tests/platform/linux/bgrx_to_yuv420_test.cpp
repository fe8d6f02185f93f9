/*
 * Checks a conversion from BGRX to planar YUV 4:2:0 in two ways: flat colours against fixed
 * values, and pseudo-random pixels against floating-point formulas with a tolerance of one. The
 * fixture owns the source and the three target planes. Their rows are wider than the picture and
 * start out filled with a marker, which lets the second test see writes past a row's end. Odd
 * sizes matter in both tests, since the chroma planes round up to cover the last column and row.
 */
#include "platform/linux/bgrx_to_yuv420.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

constexpr std::uint8_t kUntouched = 0xA5;

// A source frame and target planes with room past every row, so writes beyond the picture show.
struct Fixture {
  // Members are initialised in the order of their declaration, so the strides must stay declared
  // before the vectors sized from them. For 37 × 5 the source stride is 37 × 4 + 12 = 160 bytes,
  // the luma stride 53 and the chroma stride 19 + 16 = 35, with 3 chroma rows.
  Fixture(std::uint32_t width, std::uint32_t height)
      : width(width),
        height(height),
        stride(std::size_t{width} * 4 + 12),
        luma_stride(width + 16),
        chroma_stride((width + 1) / 2 + 16),
        pixels(stride * height),
        luma(luma_stride * height, kUntouched),
        blue(chroma_stride * ((height + 1) / 2), kUntouched),
        red(chroma_stride * ((height + 1) / 2), kUntouched) {}

  void convert() {
    convert_bgrx_to_yuv420({pixels.data(), width, height, stride},
                           {luma.data(), blue.data(), red.data(), luma_stride, chroma_stride});
  }
  // The four bytes found there are B, G, R and X, in that order.
  std::uint8_t* pixel(std::uint32_t x, std::uint32_t y) { return pixels.data() + y * stride + std::size_t{x} * 4; }

  std::uint32_t width, height;
  std::size_t stride, luma_stride, chroma_stride;
  std::vector<std::uint8_t> pixels, luma, blue, red;
};

// BT.709, limited range, from full-range R, G, B.
double exact_luma(double r, double g, double b) { return 16 + 219.0 / 255 * (0.2126 * r + 0.7152 * g + 0.0722 * b); }
// 1.8556 is twice 1 - 0.0722, which scales the difference to half the full range either way. For
// pure blue that is 127.5, and 224 / 255 of it is 112, giving 128 + 112 = 240.
double exact_blue_difference(double r, double g, double b) {
  return 128 + 224.0 / 255 * (b - (0.2126 * r + 0.7152 * g + 0.0722 * b)) / 1.8556;
}
// 1.5748 is twice 1 - 0.2126, so pure red reaches 240 in the same way.
double exact_red_difference(double r, double g, double b) {
  return 128 + 224.0 / 255 * (r - (0.2126 * r + 0.7152 * g + 0.0722 * b)) / 1.5748;
}

TEST(BgrxToYuv420, PureColoursGiveTheirBt709LimitedRangeValues) {
  struct Row {
    const char* name;
    std::uint8_t b, g, r;
    int y, u, v;
  };
  // Colours without a tint sit at 128 in both chroma planes. Grey 128 has a luma of 16 + 219 × 128
  // / 255 = 125.93, which rounds to 126.
  const Row rows[] = {
      {"black", 0, 0, 0, 16, 128, 128}, {"white", 255, 255, 255, 235, 128, 128}, {"grey", 128, 128, 128, 126, 128, 128},
      {"red", 0, 0, 255, 63, 102, 240}, {"green", 0, 255, 0, 173, 42, 26},       {"blue", 255, 0, 0, 32, 240, 118},
  };
  for (const Row& row : rows) {
    // 37 columns: both the vectorised stretch and the column-by-column rest, an odd last column.
    Fixture frame(37, 5);
    for (std::uint32_t y = 0; y < frame.height; ++y) {
      for (std::uint32_t x = 0; x < frame.width; ++x) {
        std::uint8_t* p = frame.pixel(x, y);
        p[0] = row.b;
        p[1] = row.g;
        p[2] = row.r;
        p[3] = 0x5A;  // the X byte is whatever the server left there
      }
    }
    frame.convert();
    for (std::uint32_t y = 0; y < frame.height; ++y) {
      for (std::uint32_t x = 0; x < frame.width; ++x) {
        ASSERT_EQ(frame.luma[y * frame.luma_stride + x], row.y) << row.name << " at " << x << "," << y;
      }
    }
    // 5 rows and 37 columns give (5 + 1) / 2 = 3 chroma rows of (37 + 1) / 2 = 19 samples.
    for (std::uint32_t y = 0; y < 3; ++y) {
      for (std::uint32_t x = 0; x < 19; ++x) {
        ASSERT_EQ(frame.blue[y * frame.chroma_stride + x], row.u) << row.name << " at " << x << "," << y;
        ASSERT_EQ(frame.red[y * frame.chroma_stride + x], row.v) << row.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(BgrxToYuv420, EverySampleIsWithinOneOfTheExactValueAndNothingOutsideIsWritten) {
  struct Size {
    std::uint32_t width, height;
  };
  for (const Size size : {Size{1, 1}, Size{2, 2}, Size{17, 3}, Size{53, 7}, Size{1920, 4}}) {
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    Fixture frame(size.width, size.height);
    std::uint32_t seed = 12345;
    for (auto& byte : frame.pixels) {
      // The fixed seed gives the same pixels on every run, so a failure can be repeated. Unsigned
      // overflow wraps by definition, and the byte is taken from higher bits because the lowest
      // ones of such a generator repeat quickly.
      seed = seed * 1103515245 + 12345;
      byte = static_cast<std::uint8_t>(seed >> 16);
    }
    frame.convert();

    auto channel = [&](std::uint32_t x, std::uint32_t y, int c) {
      // Clamping repeats the last column or row where an odd edge has no neighbour; in the 1 × 1
      // frame all four samples of a mean are the same pixel.
      return static_cast<double>(frame.pixel(std::min(x, size.width - 1), std::min(y, size.height - 1))[c]);
    };
    for (std::uint32_t y = 0; y < size.height; ++y) {
      // Runs over the whole stride and not just the width, so that the padding is looked at too.
      for (std::uint32_t x = 0; x < frame.luma_stride; ++x) {
        const int got = frame.luma[y * frame.luma_stride + x];
        if (x >= size.width) {
          ASSERT_EQ(got, kUntouched) << name << " luma past the row at " << x << "," << y;
          continue;
        }
        const double want = exact_luma(channel(x, y, 2), channel(x, y, 1), channel(x, y, 0));
        ASSERT_LE(std::abs(got - want), 1.0) << name << " luma at " << x << "," << y;
      }
    }
    const std::uint32_t chroma_width = (size.width + 1) / 2;
    for (std::uint32_t y = 0; y < (size.height + 1) / 2; ++y) {
      for (std::uint32_t x = 0; x < frame.chroma_stride; ++x) {
        const int u = frame.blue[y * frame.chroma_stride + x];
        const int v = frame.red[y * frame.chroma_stride + x];
        if (x >= chroma_width) {
          ASSERT_EQ(u, kUntouched) << name << " chroma past the row at " << x << "," << y;
          ASSERT_EQ(v, kUntouched) << name << " chroma past the row at " << x << "," << y;
          continue;
        }
        // The mean of the 2 × 2 pixels; an odd edge's pixel counts twice.
        double mean[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c) {
          for (std::uint32_t dy = 0; dy < 2; ++dy) {
            for (std::uint32_t dx = 0; dx < 2; ++dx) mean[c] += channel(2 * x + dx, 2 * y + dy, c) / 4;
          }
        }
        // `mean` keeps the source's byte order, so index 2 is red and index 0 blue.
        ASSERT_LE(std::abs(u - exact_blue_difference(mean[2], mean[1], mean[0])), 1.0)
            << name << " U at " << x << "," << y;
        ASSERT_LE(std::abs(v - exact_red_difference(mean[2], mean[1], mean[0])), 1.0)
            << name << " V at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace vantorix::platform::linux
