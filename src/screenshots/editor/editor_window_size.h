#pragma once

#include <cstdint>
#include <optional>

namespace vantorix::screenshots {

// A size in points.
struct PointSize {
  double width = 0;
  double height = 0;

  friend bool operator==(const PointSize&, const PointSize&) = default;
};

// The picture size assumed when its header cannot be read.
inline constexpr std::uint32_t kUnknownPictureWidth = 1280;
inline constexpr std::uint32_t kUnknownPictureHeight = 800;
// The scale assumed when the desktop cannot say how many pixels make a point.
inline constexpr double kUnknownScale = 2.0;
inline constexpr PointSize kEditorMinimumSize{860, 560};

// The editor window's content size for a picture of `width` × `height` pixels on a main display
// of `display` points (none or an empty side when unknown) with `scale` pixels a point (none when
// unknown; at least 1): the picture at its size in points with room for the three bars (124
// points) and a margin (96), within 960 × 640 and 90 % × 88 % of the display (at least
// 960 × 640; 1440 × 900 when the display is unknown). Thread-safe: pure.
PointSize editor_window_size(std::uint32_t width, std::uint32_t height, std::optional<PointSize> display,
                             std::optional<double> scale);

}  // namespace vantorix::screenshots
