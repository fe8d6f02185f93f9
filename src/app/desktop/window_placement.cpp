/*
 * Works out window positions against a monitor's work area. The fitting functions are plain
 * arithmetic on rectangles, with fitted_into treating each axis separately and framed_fit using it
 * after taking the excess size off. The lookups ask GDK for the area, and the pointer lookup ends
 * in the point lookup, so both give none for the same reasons.
 */
#include "app/desktop/window_placement.h"

#include <algorithm>

namespace vantorix::app::desktop {

namespace {

// The start along one axis that puts [start, start + length) inside [area_start, area_start + area_length).
double fitted_start(double area_start, double area_length, double start, double length) {
  // This also keeps the upper bound of the clamp from falling below its lower one, which
  // std::clamp does not allow.
  if (length >= area_length) return start;
  // In an area from 0 to 1920, a length of 400 moves a start of 1800 to 1520 and one of -50 to 0.
  return std::clamp(start, area_start, area_start + area_length - length);
}

}  // namespace

platform::Rect fitted_into(const platform::Rect& work_area, const platform::Rect& window) {
  return {fitted_start(work_area.x, work_area.width, window.x, window.width),
          fitted_start(work_area.y, work_area.height, window.y, window.height), window.width, window.height};
}

std::optional<FramedWindow> framed_fit(const platform::Rect& work_area, const FramedWindow& window) {
  const platform::Rect& frame = window.frame;
  // Touching an edge of the area still counts as inside.
  if (frame.x >= work_area.x && frame.y >= work_area.y && frame.x + frame.width <= work_area.x + work_area.width &&
      frame.y + frame.height <= work_area.y + work_area.height) {
    return std::nullopt;
  }
  // The same excess comes off frame and client, so the thickness of the frame's borders stays as
  // it was.
  const double over_width = std::max(0.0, frame.width - work_area.width);
  const double over_height = std::max(0.0, frame.height - work_area.height);
  const platform::Rect fitted = fitted_into(
      work_area, {frame.x, frame.y, frame.width - over_width, frame.height - over_height});
  return FramedWindow{fitted, window.client_width - over_width, window.client_height - over_height};
}

std::optional<platform::Rect> work_area_at(GdkDisplay* display, double x, double y) {
  if (display == nullptr || gdk_display_get_n_monitors(display) == 0) return std::nullopt;
  // GDK answers the nearest monitor for a point outside all of them.
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, static_cast<int>(x), static_cast<int>(y));
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return platform::Rect{static_cast<double>(area.x), static_cast<double>(area.y), static_cast<double>(area.width),
                        static_cast<double>(area.height)};
}

std::optional<platform::Rect> work_area_under_pointer(GdkDisplay* display) {
  if (display == nullptr) return std::nullopt;
  // Without a seat or a pointer, the point (0, 0) is looked up.
  int x = 0;
  int y = 0;
  GdkSeat* seat = gdk_display_get_default_seat(display);
  if (GdkDevice* pointer = seat == nullptr ? nullptr : gdk_seat_get_pointer(seat); pointer != nullptr) {
    gdk_device_get_position(pointer, nullptr, &x, &y);
  }
  return work_area_at(display, x, y);
}

}  // namespace vantorix::app::desktop
