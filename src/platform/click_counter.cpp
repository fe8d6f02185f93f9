/*
 * Counts repeated clicks by measuring each press against the one just before it, not against the
 * first of its series.
 */
#include "platform/click_counter.h"

#include <cmath>

namespace vantorix::platform {

std::uint32_t ClickCounter::count_press(MouseButton button, std::chrono::steady_clock::time_point at, Point position) {
  std::uint32_t count = 1;
  // Both limits are inclusive; a time earlier than the previous press restarts at 1.
  if (last_ && last_->button == button && at >= last_->at && at - last_->at <= interval_ &&
      std::abs(position.x - last_->position.x) <= distance_ && std::abs(position.y - last_->position.y) <= distance_) {
    count = last_->count + 1;
  }
  last_ = Press{button, at, position, count};
  return count;
}

}  // namespace vantorix::platform
