/*
 * Draws a video picture into a packed YUV 4:2:0 frame and blends RGBA artwork over such a frame.
 * place_picture narrows the work to the rectangle shared by frame, picture and clips, then runs
 * place_in_plane on Y, U and V. For each row, covered_whole tells which pixels need no edge
 * smoothing, and coverage handles the others. overlay_from_rgba converts the artwork once, and
 * blend_overlay can then mix the result into many frames. Both drawing functions mix with what the
 * frame already holds, so an overlay meant to lie on top is blended after the picture. No state is
 * kept between calls.
 */
#include "library/export/frame_composition.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantorix::library {
namespace {

// How much of the pixel centred at (x, y) a rounded rectangle covers: one minus its signed
// distance from the edge, over a pixel's width.
double coverage(const ExportClip& clip, double x, double y) {
  const double half_width = clip.width / 2;
  const double half_height = clip.height / 2;
  // The radius is capped at half the shorter side, so a huge radius gives a pill shape. clamp
  // needs an upper bound of at least 0; place_picture returns before this on a clip of zero or
  // negative size.
  const double radius = std::clamp(clip.radius, 0.0, std::min(half_width, half_height));
  // qx and qy are measured from the centre of the nearest corner arc; only where both are positive
  // does the rounding matter.
  const double qx = std::abs(x - (clip.x + half_width)) - (half_width - radius);
  const double qy = std::abs(y - (clip.y + half_height)) - (half_height - radius);
  // The hypot term measures outside the inner box, the min term inside it. For a 100 by 100 clip
  // at the origin with radius 10 and y = 50, x = 99.5 gives distance -0.5 and coverage 1, x = 100
  // gives 0.5, and x = 100.5 gives 0.
  const double distance = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
  return std::clamp(0.5 - distance, 0.0, 1.0);
}

// Both ends are inclusive. The default of 0 to -1 stays empty when intersected with any other
// span, because `from` can only rise and `to` can only fall.
struct Span {
  double from = 0;
  double to = -1;  // empty when below `from`
};

// The pixel centres of row `y` that the clip covers whole: those at least half a pixel inside it.
Span covered_whole(const ExportClip& clip, double y) {
  const double half_width = clip.width / 2;
  const double half_height = clip.height / 2;
  const double radius = std::clamp(clip.radius, 0.0, std::min(half_width, half_height));
  const double centre = clip.x + half_width;
  const double from_middle = std::abs(y - (clip.y + half_height));
  const double qy = from_middle - (half_height - radius);
  double half = -1;
  if (qy <= 0) {
    // Beside the straight sides the run reaches to half a pixel from each edge; a clip narrower
    // than one pixel leaves `half` negative and so yields an empty span.
    if (from_middle <= half_height - 0.5) half = half_width - 0.5;
  } else if (qy <= radius - 0.5) {
    // Among the corners the limit is a circle of radius - 0.5 about the arc's centre; the
    // condition above keeps the root's argument from going negative. For a 100 by 100 clip at the
    // origin with radius 10 and y = 5, qy is 5 and half is 40 + sqrt(90.25 - 25), about 48.08, so
    // the span is 1.92 to 98.08.
    half = half_width - radius + std::sqrt((radius - 0.5) * (radius - 0.5) - qy * qy);
  }
  return half < 0 ? Span{} : Span{centre - half, centre + half};
}

// Where a source plane is read for one output pixel: two neighbours and the weight of the second (of 256).
struct Tap {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  std::uint32_t weight = 0;
};

// `position` counts in pixel indices, so 3.25 reads pixels 3 and 4 with weight 64. Positions
// beyond the plane repeat its edge pixel. `size` must be at least 1, or size - 1 wraps around.
Tap tap_at(double position, std::uint32_t size) {
  const double clamped = std::clamp(position, 0.0, static_cast<double>(size - 1));
  const auto first = static_cast<std::uint32_t>(clamped);
  const auto weight = static_cast<std::uint32_t>(std::lround((clamped - first) * 256));
  // A fraction such as 3.999 rounds to a full 256; it becomes pixel 4 with weight 0, which keeps
  // weights within 0 to 255 and lets the copy test recognise a whole-pixel position.
  if (weight == 256) return {std::min(first + 1, size - 1), std::min(first + 1, size - 1), 0};
  return {first, std::min(first + 1, size - 1), weight};
}

// Rows of `pixels` are packed, so `width` is also their stride, while the source brings its own.
// Positions and clips stay in luma units for chroma planes too, and `step` converts them.
struct Plane {
  std::uint8_t* pixels;
  std::uint32_t width;
  std::uint32_t height;
  const std::uint8_t* source;
  std::size_t source_stride;
  std::uint32_t source_width;
  std::uint32_t source_height;
  double picture_width;  // of the whole picture, in luma pixels
  double picture_height;
  double step;  // output pixels of the frame (in luma units) per pixel of this plane: 1 or 2
};

void place_in_plane(const Plane& plane, const PicturePlacement& placement, double left, double top, double right,
                    double bottom) {
  const ExportRect& picture = placement.picture;
  // Source pixels (of the whole picture, in luma units) per output pixel.
  const double scale_x = plane.picture_width / picture.width;
  const double scale_y = plane.picture_height / picture.height;
  // Bounds round outward so that partly covered edge pixels are visited; coverage then decides how
  // much of them is drawn.
  const auto first_column = static_cast<std::uint32_t>(std::clamp(std::floor(left / plane.step), 0.0, double(plane.width)));
  const auto end_column = static_cast<std::uint32_t>(std::clamp(std::ceil(right / plane.step), 0.0, double(plane.width)));
  const auto first_row = static_cast<std::uint32_t>(std::clamp(std::floor(top / plane.step), 0.0, double(plane.height)));
  const auto end_row = static_cast<std::uint32_t>(std::clamp(std::ceil(bottom / plane.step), 0.0, double(plane.height)));
  if (first_column >= end_column || first_row >= end_row) return;
  // The picture's own edges smooth as a clip's do.
  const ExportClip edges{picture.x, picture.y, picture.width, picture.height, 0};

  // The horizontal taps are the same for each row, so they are worked out once. is_copy survives
  // only if the taps have no weight and step through neighbouring source pixels.
  std::vector<Tap> columns(end_column - first_column);
  bool is_copy = true;
  const double middle = picture.x + picture.width / 2;
  for (std::uint32_t column = first_column; column < end_column; ++column) {
    const double shown = (column + 0.5) * plane.step;
    // Mirroring reflects the sampling point only, so clips and edges stay where they are. In a
    // picture from 0 to 100, the pixel centred at 0.5 reads from 99.5.
    const double centre = placement.mirrored ? 2 * middle - shown : shown;
    // The offset is scaled to source luma pixels, then to this plane's pixels; the final 0.5 turns
    // a centre into an index. With a 1920 wide source shown 960 wide at x = 100, luma column 100
    // gives 0.5 * 2 - 0.5 = 0.5, an even mix of source pixels 0 and 1.
    const Tap tap = tap_at((centre - picture.x) * scale_x / plane.step - 0.5, plane.source_width);
    columns[column - first_column] = tap;
    if (tap.weight != 0 || (column > first_column && tap.first != columns[column - first_column - 1].first + 1)) {
      is_copy = false;
    }
  }
  for (std::uint32_t row = first_row; row < end_row; ++row) {
    const double y = (row + 0.5) * plane.step;
    const Tap rows = tap_at((y - picture.y) * scale_y / plane.step - 0.5, plane.source_height);
    const std::uint8_t* upper = plane.source + rows.first * plane.source_stride;
    const std::uint8_t* lower = plane.source + rows.second * plane.source_stride;
    std::uint8_t* out = plane.pixels + std::size_t{row} * plane.width;
    // Where the row is covered whole, by every clip and by the picture itself.
    Span whole = covered_whole(edges, y);
    for (const ExportClip& clip : placement.clips) {
      const Span span = covered_whole(clip, y);
      whole = {std::max(whole.from, span.from), std::min(whole.to, span.to)};
    }
    // A picture at its own size on whole pixels: the row's wholly covered run is a copy.
    std::uint32_t run_from = end_column;
    std::uint32_t run_to = end_column;
    if (is_copy && rows.weight == 0 && whole.to >= whole.from) {
      // Finds the first column whose centre is in the span, and below it the column after the last
      // one. With step 2 and a span of 10.5 to 99.5 the run is columns 5 up to but not including
      // 50, whose centres go from 11 to 99.
      run_from = static_cast<std::uint32_t>(
          std::clamp(std::ceil(whole.from / plane.step - 0.5), double(first_column), double(end_column)));
      // The lower bound of run_from keeps the length given to memcpy from going negative.
      run_to = static_cast<std::uint32_t>(
          std::clamp(std::floor(whole.to / plane.step - 0.5) + 1, double(run_from), double(end_column)));
      if (run_to > run_from) std::memcpy(out + run_from, upper + columns[run_from - first_column].first, run_to - run_from);
    }
    for (std::uint32_t column = first_column; column < end_column; ++column) {
      // The loop's own increment moves on to run_to. The second test is essential: with an empty
      // run inside the row, column would be set back by one and the loop would never end.
      if (column == run_from && run_to > run_from) {
        column = run_to - 1;
        continue;
      }
      const double x = (column + 0.5) * plane.step;
      double covered = 1;
      // An empty span fails this test for each column, so the whole row goes through coverage.
      if (!(x >= whole.from && x <= whole.to)) {
        covered = coverage(edges, x, y);
        // Coverages multiply, so a pixel half covered by two edges gets a quarter of the picture.
        for (const ExportClip& clip : placement.clips) covered *= coverage(clip, x, y);
        if (covered <= 0) continue;
      }
      const Tap& tap = columns[column - first_column];
      std::uint32_t value;
      if (is_copy && rows.weight == 0) {
        value = upper[tap.first];
      } else {
        const std::uint32_t top_value = upper[tap.first] * (256 - tap.weight) + upper[tap.second] * tap.weight;
        const std::uint32_t bottom_value = lower[tap.first] * (256 - tap.weight) + lower[tap.second] * tap.weight;
        // The two weightings scale by 256 each, so the sum is shifted by 16 bits with half added
        // for rounding. The largest sum, 255 * 65536 + 32768, fits in 32 bits.
        value = (top_value * (256 - rows.weight) + bottom_value * rows.weight + 32768) >> 16;
      }
      out[column] = covered >= 1 ? static_cast<std::uint8_t>(value)
                                 : static_cast<std::uint8_t>(std::lround(out[column] + (double(value) - out[column]) * covered));
    }
  }
}

}  // namespace

std::optional<OverlayLayer> overlay_from_rgba(std::span<const std::uint8_t> rgba, std::uint32_t x, std::uint32_t y,
                                              std::uint32_t width, std::uint32_t height, std::uint32_t frame_width,
                                              std::uint32_t frame_height) {
  if (rgba.size() != std::size_t{width} * height * 4) return std::nullopt;
  OverlayLayer layer;
  // Whole chroma samples: the rectangle grows to even edges, with nothing drawn in what it gains.
  const std::uint32_t left = std::min(x, frame_width) & ~1U;
  const std::uint32_t top = std::min(y, frame_height) & ~1U;
  // The ends are summed in 64 bits so that a large x plus width cannot wrap. With x = 3 and width
  // = 4 the layer spans columns 2 to 7, and columns 2 and 7 stay transparent. An odd last column
  // of the frame is left out.
  const std::uint32_t right = std::min<std::uint64_t>(frame_width & ~1U, (std::uint64_t{x} + width + 1) & ~std::uint64_t{1});
  const std::uint32_t bottom =
      std::min<std::uint64_t>(frame_height & ~1U, (std::uint64_t{y} + height + 1) & ~std::uint64_t{1});
  layer.x = left;
  layer.y = top;
  // Artwork wholly outside the frame gives an empty layer, not null, and blending that draws
  // nothing.
  layer.width = right > left ? right - left : 0;
  layer.height = bottom > top ? bottom - top : 0;
  const std::size_t size = std::size_t{layer.width} * layer.height;
  layer.luma.assign(size, 0);
  layer.luma_alpha.assign(size, 0);
  // 128 is neutral chroma. Both sides are even, so size / 4 is the exact number of 2 by 2 blocks.
  layer.blue_difference.assign(size / 4, 128);
  layer.red_difference.assign(size / 4, 128);
  layer.chroma_alpha.assign(size / 4, 0);
  // The comparisons with x and y come first so that the unsigned subtractions after them cannot
  // wrap.
  const auto pixel = [&](std::uint32_t column, std::uint32_t row) -> const std::uint8_t* {
    // Column and row of the frame; null outside what was drawn.
    if (column < x || row < y || column - x >= width || row - y >= height) return nullptr;
    return rgba.data() + (std::size_t{row - y} * width + (column - x)) * 4;
  };
  for (std::uint32_t row = 0; row < layer.height; row += 2) {
    for (std::uint32_t column = 0; column < layer.width; column += 2) {
      std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
      for (std::uint32_t dy = 0; dy < 2; ++dy) {
        for (std::uint32_t dx = 0; dx < 2; ++dx) {
          const std::uint8_t* p = pixel(left + column + dx, top + row + dy);
          // Fully transparent pixels are skipped, so whatever colour they carry does not reach the
          // luma or the block's mean.
          if (p == nullptr || p[3] == 0) continue;
          const std::size_t at = std::size_t{row + dy} * layer.width + column + dx;
          // The weights sum to 220, which maps black to 16 and white to 235, the limited video
          // range.
          layer.luma[at] = static_cast<std::uint8_t>(((47 * p[0] + 157 * p[1] + 16 * p[2] + 128) >> 8) + 16);
          layer.luma_alpha[at] = p[3];
          red += p[0] * p[3];
          green += p[1] * p[3];
          blue += p[2] * p[3];
          alpha += p[3];
        }
      }
      // A block with nothing drawn keeps its neutral chroma and zero alpha, and the division below
      // never sees a zero.
      if (alpha == 0) continue;
      const std::size_t at = std::size_t{row / 2} * (layer.width / 2) + column / 2;
      // The colour of the block is the coverage-weighted mean of its pixels'.
      const double r = double(red) / alpha, g = double(green) / alpha, b = double(blue) / alpha;
      layer.blue_difference[at] = static_cast<std::uint8_t>(std::clamp(std::lround((-26 * r - 87 * g + 112 * b) / 256 + 128), 0L, 255L));
      layer.red_difference[at] = static_cast<std::uint8_t>(std::clamp(std::lround((112 * r - 102 * g - 10 * b) / 256 + 128), 0L, 255L));
      // The mean counts transparent pixels too: one opaque pixel in a block gives (255 + 2) / 4 =
      // 64, so chroma is tinted by about a quarter.
      layer.chroma_alpha[at] = static_cast<std::uint8_t>((alpha + 2) / 4);
    }
  }
  return layer;
}

void blend_overlay(std::span<std::uint8_t> frame, std::uint32_t width, std::uint32_t height, const OverlayLayer& overlay) {
  if (frame.size() < std::size_t{width} * height * 3 / 2) return;
  // A layer that does not fit is skipped whole rather than cut, which matters when it was made for
  // another frame size.
  if (overlay.x + overlay.width > width || overlay.y + overlay.height > height) return;
  const auto mix = [](std::uint8_t& beneath, std::uint8_t over, std::uint8_t alpha) {
    if (alpha == 0) return;
    // Adding 127 rounds to nearest, and alpha 255 gives exactly `over`. Mixing 200 over 100 at
    // alpha 128 gives 150.
    beneath = static_cast<std::uint8_t>((over * alpha + beneath * (255 - alpha) + 127) / 255);
  };
  for (std::uint32_t row = 0; row < overlay.height; ++row) {
    std::uint8_t* out = frame.data() + std::size_t{overlay.y + row} * width + overlay.x;
    const std::size_t from = std::size_t{row} * overlay.width;
    for (std::uint32_t column = 0; column < overlay.width; ++column) {
      mix(out[column], overlay.luma[from + column], overlay.luma_alpha[from + column]);
    }
  }
  const std::size_t luma = std::size_t{width} * height;
  const std::size_t chroma_width = width / 2;
  const std::size_t chroma = chroma_width * (height / 2);
  for (std::uint32_t row = 0; row < overlay.height / 2; ++row) {
    // Halving the position is exact only because the layer's x, y, width and height are even.
    const std::size_t at = (overlay.y / 2 + row) * chroma_width + overlay.x / 2;
    const std::size_t from = std::size_t{row} * (overlay.width / 2);
    for (std::uint32_t column = 0; column < overlay.width / 2; ++column) {
      const std::uint8_t alpha = overlay.chroma_alpha[from + column];
      mix(frame[luma + at + column], overlay.blue_difference[from + column], alpha);
      mix(frame[luma + chroma + at + column], overlay.red_difference[from + column], alpha);
    }
  }
}

void place_picture(std::span<std::uint8_t> frame, std::uint32_t width, std::uint32_t height,
                   const platform::Yuv420View& picture, const PicturePlacement& placement) {
  const ExportRect& at = placement.picture;
  // The negated comparisons also turn away NaN sizes. Zero source sizes must stop here because
  // tap_at subtracts 1 from them.
  if (picture.width == 0 || picture.height == 0 || !(at.width > 0) || !(at.height > 0)) return;
  if (frame.size() < std::size_t{width} * height * 3 / 2) return;
  // The part of the frame the picture may touch: inside the frame, the picture and every clip.
  double left = std::max(0.0, at.x);
  double top = std::max(0.0, at.y);
  double right = std::min(double(width), at.x + at.width);
  double bottom = std::min(double(height), at.y + at.height);
  for (const ExportClip& clip : placement.clips) {
    left = std::max(left, clip.x);
    top = std::max(top, clip.y);
    right = std::min(right, clip.x + clip.width);
    bottom = std::min(bottom, clip.y + clip.height);
  }
  if (!(right > left && bottom > top)) return;
  const std::size_t luma = std::size_t{width} * height;
  const std::size_t chroma = std::size_t{width / 2} * (height / 2);
  // An odd source size rounds up, so 1081 rows have 541 chroma rows and a one-pixel picture still
  // has a chroma sample.
  const std::uint32_t source_chroma_width = (picture.width + 1) / 2;
  const std::uint32_t source_chroma_height = (picture.height + 1) / 2;
  place_in_plane({frame.data(), width, height, picture.planes[0], picture.strides[0], picture.width, picture.height, double(picture.width), double(picture.height), 1},
                 placement, left, top, right, bottom);
  // The chroma planes get the same luma-unit bounds as Y; step 2 makes place_in_plane halve them.
  place_in_plane({frame.data() + luma, width / 2, height / 2, picture.planes[1], picture.strides[1],
                  source_chroma_width, source_chroma_height, double(picture.width), double(picture.height), 2},
                 placement, left, top, right, bottom);
  place_in_plane({frame.data() + luma + chroma, width / 2, height / 2, picture.planes[2], picture.strides[2],
                  source_chroma_width, source_chroma_height, double(picture.width), double(picture.height), 2},
                 placement, left, top, right, bottom);
}

}  // namespace vantorix::library
