#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantorix::test_support {

// The moving picture of the pattern window, a pure function of the frame number, so that a
// recording or a still of it can be checked against what was drawn. A smooth gradient over the
// whole screen; a white box that moves sideways by kPatternBoxStep pixels a frame; and the frame
// number in binary, as a band of cells repeated over the screen so that any area of at least
// kPatternTileWidth × kPatternTileHeight holds a whole copy: one row of cells white for each set
// bit, below it the same cells inverted, which tells a band apart from anything else.
inline constexpr int kPatternBits = 16;
inline constexpr int kPatternCell = 32;  // pixels, square
inline constexpr int kPatternTileWidth = 640;
inline constexpr int kPatternTileHeight = 360;
inline constexpr int kPatternBoxSize = 160;
inline constexpr int kPatternBoxStep = 12;

// Where a picture lies on the screen the pattern fills: its top-left corner, in pixels.
struct PatternOrigin {
  int x = 0;
  int y = 0;
};

// 0xRRGGBB of frame `frame` at (x, y) of a screen of screen_width × screen_height pixels.
std::uint32_t pattern_pixel(std::uint32_t frame, int x, int y, int screen_width, int screen_height);

// Paints whole screens of the pattern, fast enough for a window to draw 60 of them a second: the
// gradient is worked out once, each frame copies it and paints its band cells and box on top.
// Thread rule: one thread at a time.
class PatternPainter {
 public:
  PatternPainter(int screen_width, int screen_height);

  // Fills `pixels` (0xXXRRGGBB, rows of `stride_pixels`) with frame `frame`, exactly as
  // pattern_pixel() says.
  void paint(std::uint32_t frame, std::uint32_t* pixels, std::size_t stride_pixels) const;

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> gradient_;
};

// A picture to read back: 8-bit channels, `channels` bytes a pixel with red, green and blue at the
// given offsets (RGBA: 0, 1, 2), rows of `stride` bytes, showing the screen from `origin` on.
struct PatternPicture {
  const std::uint8_t* bytes = nullptr;
  int width = 0;
  int height = 0;
  std::size_t stride = 0;
  int channels = 4;
  int red = 0;
  int green = 1;
  int blue = 2;
  PatternOrigin origin{};
};

// The frame number the first whole band in the picture spells; none when no band reads cleanly
// (the picture is not of the pattern, or too damaged to tell).
std::optional<std::uint32_t> read_pattern_frame(const PatternPicture& picture);

// Peak signal-to-noise ratio (dB, over R, G and B) of the picture against frame `frame` of a
// screen of screen_width × screen_height; infinity when every pixel is the same.
double pattern_psnr(const PatternPicture& picture, std::uint32_t frame, int screen_width, int screen_height);

}  // namespace vantorix::test_support
