/*
 * Draws a test pattern in which each pixel follows from the frame number and the screen size, and
 * reads that number back out of a picture of it. pattern_pixel() is the definition: a band cell
 * wins over the box, and the box over the gradient. PatternPainter layers the same things in the
 * opposite order over a stored gradient, so a change to one has to be made in the other too.
 * read_pattern_frame() looks for bands at the tile positions the painter uses, and pattern_psnr()
 * measures a picture against pattern_pixel().
 */
#include "support/frame_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vantorix::test_support {

namespace {

// 16 cells of 32 pixels make a band 512 pixels wide, which leaves 128 columns of each 640-pixel
// tile to the picture behind it.
constexpr int kBandWidth = kPatternBits * kPatternCell;
constexpr int kBandHeight = 2 * kPatternCell;
// Below the first band's row and above the second: the box never covers a band.
constexpr int kBoxTop = kPatternTileHeight + kBandHeight + 16;
// Both colours are greys, so the mean of the channels is 240 for white and 16 for black: a
// contrast of 224 in an undamaged picture.
constexpr std::uint32_t kWhite = 0xF0F0F0;
constexpr std::uint32_t kBlack = 0x101010;
// How far apart a cell and its inverted twin must be, in mean brightness, for their bit to count.
constexpr int kLeastContrast = 64;

// Red rises from left to right and green from top to bottom, reaching 255 at the last pixel.
// Dividing by the size minus one needs a screen at least 2 pixels wide and high.
std::uint32_t gradient_pixel(int x, int y, int screen_width, int screen_height) {
  const auto red = static_cast<std::uint32_t>(x * 255 / (screen_width - 1));
  const auto green = static_cast<std::uint32_t>(y * 255 / (screen_height - 1));
  return red << 16 | green << 8 | 96u;
}

// The box keeps one cell away from both side edges and wraps round. On a 1920-pixel screen the
// travel is 1696, so frame 142 gives 1704 % 1696 = 8 and a left edge of 40. The screen must be
// wider than 224 pixels, or the travel is not positive.
int box_left(std::uint32_t frame, int screen_width) {
  const int travel = screen_width - 2 * kPatternCell - kPatternBoxSize;
  return kPatternCell + static_cast<int>((std::uint64_t{frame} * kPatternBoxStep) % static_cast<std::uint64_t>(travel));
}

// Whether (x, y) lies in a band, and if so the value of its cell there.
std::optional<bool> band_cell(std::uint32_t frame, int x, int y) {
  const int in_tile_x = x % kPatternTileWidth;
  const int in_tile_y = y % kPatternTileHeight;
  if (in_tile_x >= kBandWidth || in_tile_y >= kBandHeight) return std::nullopt;
  const int bit = in_tile_x / kPatternCell;
  // The leftmost cell holds the highest of the 16 bits, so frame 5 sets cells 13 and 15. Higher
  // bits are not drawn: frame 65536 spells the same band as frame 0.
  const bool is_set = ((frame >> (kPatternBits - 1 - bit)) & 1u) != 0;
  return in_tile_y < kPatternCell ? is_set : !is_set;
}

int brightness(const PatternPicture& picture, int x, int y) {
  const std::uint8_t* p = picture.bytes + static_cast<std::size_t>(y) * picture.stride +
                          static_cast<std::size_t>(x) * static_cast<std::size_t>(picture.channels);
  return (p[picture.red] + p[picture.green] + p[picture.blue]) / 3;
}

// The mean brightness of the middle of the cell whose top-left corner is at (x, y) of the screen.
int cell_brightness(const PatternPicture& picture, int x, int y) {
  // Leaving out 8 pixels on each side keeps blurred cell edges out of the mean; 16 × 16 pixels
  // remain.
  const int quarter = kPatternCell / 4;
  int sum = 0;
  int count = 0;
  for (int row = y + quarter; row < y + kPatternCell - quarter; ++row) {
    for (int column = x + quarter; column < x + kPatternCell - quarter; ++column) {
      sum += brightness(picture, column - picture.origin.x, row - picture.origin.y);
      ++count;
    }
  }
  return sum / count;
}

std::optional<std::uint32_t> read_band(const PatternPicture& picture, int band_x, int band_y) {
  std::uint32_t frame = 0;
  for (int bit = 0; bit < kPatternBits; ++bit) {
    const int x = band_x + bit * kPatternCell;
    const int top = cell_brightness(picture, x, band_y);
    const int bottom = cell_brightness(picture, x, band_y + kPatternCell);
    // One pair of cells that look too alike rejects the whole band, since a single guessed bit
    // would give a wrong frame number.
    if (std::abs(top - bottom) < kLeastContrast) return std::nullopt;
    frame = frame << 1 | (top > bottom ? 1u : 0u);
  }
  return frame;
}

}  // namespace

std::uint32_t pattern_pixel(std::uint32_t frame, int x, int y, int screen_width, int screen_height) {
  if (const auto cell = band_cell(frame, x, y)) return *cell ? kWhite : kBlack;
  const int left = box_left(frame, screen_width);
  if (x >= left && x < left + kPatternBoxSize && y >= kBoxTop && y < kBoxTop + kPatternBoxSize) return kWhite;
  return gradient_pixel(x, y, screen_width, screen_height);
}

PatternPainter::PatternPainter(int screen_width, int screen_height)
    : width_(screen_width), height_(screen_height), gradient_(static_cast<std::size_t>(screen_width) * screen_height) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      gradient_[static_cast<std::size_t>(y) * width_ + x] = gradient_pixel(x, y, width_, height_);
    }
  }
}

void PatternPainter::paint(std::uint32_t frame, std::uint32_t* pixels, std::size_t stride_pixels) const {
  const auto fill = [&](int left, int top, int width, int height, std::uint32_t colour) {
    for (int y = std::max(top, 0); y < std::min(top + height, height_); ++y) {
      std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride_pixels;
      std::fill(row + std::max(left, 0), row + std::min(left + width, width_), colour);
    }
  };
  // Rows are copied one by one because the target's stride may be wider than the screen; pixels
  // past the width are left as they were.
  for (int y = 0; y < height_; ++y) {
    std::copy_n(gradient_.data() + static_cast<std::size_t>(y) * width_, width_,
                pixels + static_cast<std::size_t>(y) * stride_pixels);
  }
  fill(box_left(frame, width_), kBoxTop, kPatternBoxSize, kPatternBoxSize, kWhite);
  // Bands last: the box keeps out of them, and a band cut off by the screen's edge is drawn as far
  // as it goes, as pattern_pixel() has it.
  for (int tile_y = 0; tile_y < height_; tile_y += kPatternTileHeight) {
    for (int tile_x = 0; tile_x < width_; tile_x += kPatternTileWidth) {
      for (int bit = 0; bit < kPatternBits; ++bit) {
        const bool is_set = ((frame >> (kPatternBits - 1 - bit)) & 1u) != 0;
        const int left = tile_x + bit * kPatternCell;
        if (left >= tile_x + kPatternTileWidth) break;
        fill(left, tile_y, kPatternCell, kPatternCell, is_set ? kWhite : kBlack);
        fill(left, tile_y + kPatternCell, kPatternCell, kPatternCell, is_set ? kBlack : kWhite);
      }
    }
  }
}

std::optional<std::uint32_t> read_pattern_frame(const PatternPicture& picture) {
  const int right = picture.origin.x + picture.width;
  const int bottom = picture.origin.y + picture.height;
  // Bands sit at multiples of the tile size on the screen, not in the picture, so those starting
  // before the origin are skipped. A 1200 × 500 picture with its origin at (100, 50) is first read
  // at (640, 360).
  for (int band_y = 0; band_y + kBandHeight <= bottom; band_y += kPatternTileHeight) {
    if (band_y < picture.origin.y) continue;
    for (int band_x = 0; band_x + kBandWidth <= right; band_x += kPatternTileWidth) {
      if (band_x < picture.origin.x) continue;
      if (auto frame = read_band(picture, band_x, band_y)) return frame;
    }
  }
  return std::nullopt;
}

double pattern_psnr(const PatternPicture& picture, std::uint32_t frame, int screen_width, int screen_height) {
  double squared_error = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t expected =
          pattern_pixel(frame, x + picture.origin.x, y + picture.origin.y, screen_width, screen_height);
      const std::uint8_t* p = picture.bytes + static_cast<std::size_t>(y) * picture.stride +
                              static_cast<std::size_t>(x) * static_cast<std::size_t>(picture.channels);
      // Widened to int so that a difference can be negative before it is squared.
      const int channels[3][2] = {{p[picture.red], static_cast<int>(expected >> 16 & 0xFF)},
                                  {p[picture.green], static_cast<int>(expected >> 8 & 0xFF)},
                                  {p[picture.blue], static_cast<int>(expected & 0xFF)}};
      for (const auto& [seen, drawn] : channels) squared_error += static_cast<double>((seen - drawn) * (seen - drawn));
    }
  }
  const double samples = 3.0 * picture.width * picture.height;
  // An empty picture also gives infinity, which avoids dividing by zero samples.
  if (squared_error == 0 || samples == 0) return std::numeric_limits<double>::infinity();
  // If each sample is off by 10, the mean squared error is 100 and the result about 28.1 dB.
  return 10 * std::log10(255.0 * 255.0 / (squared_error / samples));
}

}  // namespace vantorix::test_support
