#pragma once

#include "platform/key_events.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace vantorix::platform {

// How the desktop counts clicks: a press of the same button as the previous press, within the
// double-click time and a few pixels of it, counts one more; any other press starts again at 1.
// Not thread-safe: one per listening thread.
class ClickCounter {
 public:
  static constexpr std::chrono::milliseconds kDefaultInterval{400};
  static constexpr double kDefaultDistance = 5.0;

  explicit ClickCounter(std::chrono::milliseconds interval = kDefaultInterval, double distance = kDefaultDistance)
      : interval_(interval), distance_(distance) {}

  std::uint32_t count_press(MouseButton button, std::chrono::steady_clock::time_point at, Point position);

 private:
  struct Press {
    MouseButton button;
    std::chrono::steady_clock::time_point at;
    Point position;
    std::uint32_t count;
  };

  std::chrono::milliseconds interval_;
  double distance_;
  std::optional<Press> last_;
};

}  // namespace vantorix::platform
