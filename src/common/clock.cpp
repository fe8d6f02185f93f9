#include "common/clock.h"

namespace vantorix::common {

std::uint64_t unix_ms_at(std::chrono::system_clock::time_point time) {
  const auto since_epoch = time.time_since_epoch();
  if (since_epoch < std::chrono::system_clock::duration::zero()) return 0;
  // duration_cast truncates towards zero, which for a non-negative duration is the floor.
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count());
}

std::uint64_t now_unix_ms() { return unix_ms_at(std::chrono::system_clock::now()); }

}  // namespace vantorix::common
