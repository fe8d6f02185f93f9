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
  const double radius = std::clamp(clip.radius, 0.0, std::min(half_width, half_height));
  const double qx = std::abs(x - (clip.x + half_width)) - (half_width - radius);
  const double qy = std::abs(y - (clip.y + half_height)) - (half_height - radius);
  const double distance = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
  return std::clamp(0.5 - distance, 0.0, 1.0);
}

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
    if (from_middle <= half_height - 0.5) half = half_width - 0.5;
  } else if (qy <= radius - 0.5) {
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

Tap tap_at(double position, std::uint32_t size) {
  const double clamped = std::clamp(position, 0.0, static_cast<double>(size - 1));
  const auto first = static_cast<std::uint32_t>(clamped);
  const auto weight = static_cast<std::uint32_t>(std::lround((clamped - first) * 256));
  if (weight == 256) return {std::min(first + 1, size - 1), std::min(first + 1, size - 1), 0};
  return {first, std::min(first + 1, size - 1), weight};
}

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
  const auto first_column = static_cast<std::uint32_t>(std::clamp(std::floor(left / plane.step), 0.0, double(plane.width)));
  const auto end_column = static_cast<std::uint32_t>(std::clamp(std::ceil(right / plane.step), 0.0, double(plane.width)));
  const auto first_row = static_cast<std::uint32_t>(std::clamp(std::floor(top / plane.step), 0.0, double(plane.height)));
  const auto end_row = static_cast<std::uint32_t>(std::clamp(std::ceil(bottom / plane.step), 0.0, double(plane.height)));
  if (first_column >= end_column || first_row >= end_row) return;
  // The picture's own edges smooth as a clip's do.
  const ExportClip edges{picture.x, picture.y, picture.width, picture.height, 0};

  std::vector<Tap> columns(end_column - first_column);
  bool is_copy = true;
  for (std::uint32_t column = first_column; column < end_column; ++column) {
    const double centre = (column + 0.5) * plane.step;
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
    for (std::uint32_t column = first_column; column < end_column; ++column) {
      const double x = (column + 0.5) * plane.step;
      double covered = 1;
      if (!(x >= whole.from && x <= whole.to)) {
        covered = coverage(edges, x, y);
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
        value = (top_value * (256 - rows.weight) + bottom_value * rows.weight + 32768) >> 16;
      }
      out[column] = covered >= 1 ? static_cast<std::uint8_t>(value)
                                 : static_cast<std::uint8_t>(std::lround(out[column] + (double(value) - out[column]) * covered));
    }
  }
}

}  // namespace

void place_picture(std::span<std::uint8_t> frame, std::uint32_t width, std::uint32_t height,
                   const platform::Yuv420View& picture, const PicturePlacement& placement) {
  const ExportRect& at = placement.picture;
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
  const std::uint32_t source_chroma_width = (picture.width + 1) / 2;
  const std::uint32_t source_chroma_height = (picture.height + 1) / 2;
  place_in_plane({frame.data(), width, height, picture.planes[0], picture.strides[0], picture.width, picture.height, double(picture.width), double(picture.height), 1},
                 placement, left, top, right, bottom);
  place_in_plane({frame.data() + luma, width / 2, height / 2, picture.planes[1], picture.strides[1],
                  source_chroma_width, source_chroma_height, double(picture.width), double(picture.height), 2},
                 placement, left, top, right, bottom);
  place_in_plane({frame.data() + luma + chroma, width / 2, height / 2, picture.planes[2], picture.strides[2],
                  source_chroma_width, source_chroma_height, double(picture.width), double(picture.height), 2},
                 placement, left, top, right, bottom);
}

}  // namespace vantorix::library
