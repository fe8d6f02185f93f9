#pragma once

#include "common/result.h"
#include "context/window_config.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantorix::app {

// A window as the desktop shows it: its configuration, the address its web view loads (which
// carries the window's token) and what changed since it was created.
struct WindowRecord {
  context::WindowConfig config;
  std::string url;
  // The native stacking level the application set; none: the desktop's default for the window
  // (always-on-top windows above the rest). Levels: 3 floating at rest, 4 raised, 5 always on top.
  std::optional<int> level;
  bool is_minimised = false;
  // Covers its whole display above the desktop's panels, without a workspace of its own.
  bool is_simple_full_screen = false;
};

// The desktop's primary monitor in device pixels, with how many pixels make one point.
struct MonitorInfo {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  double scale_factor = 1.0;
};

// The acts of the application towards the desktop. The desktop host opens real windows; the
// headless host writes each act to its log for a browser or a test to follow.
// Main thread only.
class Host {
 public:
  virtual ~Host() = default;
  // `op` is what changed: "create", "show", "hide", "destroy", "unminimise", "focus", "level",
  // "order-front" (raised within its level without taking the focus), "move", "resize" (also when
  // the window takes simple full screen on its display).
  virtual void window_changed(std::string_view op, const WindowRecord& window) = 0;
  // None when the desktop shows no monitor (the headless host) or cannot say.
  virtual std::optional<MonitorInfo> primary_monitor() const = 0;
  // The application is about to end its event loop.
  virtual void exiting() = 0;
  // Starts dragging `file` out of the window, as the user's held pointer carries it on, with the
  // PNG `image` under the pointer. Fails with the desktop's reason; this default knows no drags.
  virtual common::Result<void> drag_file_out(const WindowRecord& window, const std::filesystem::path& file,
                                             std::span<const std::uint8_t> image);
};

}  // namespace vantorix::app
