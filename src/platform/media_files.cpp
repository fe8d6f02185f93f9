/*
 * Turns a length in seconds into a millisecond count that is safe to store.
 */
#include "platform/media_files.h"

#include <cmath>
#include <limits>

namespace vantorix::platform {

std::optional<std::uint64_t> whole_milliseconds(std::chrono::duration<double> length) {
  if (!std::isfinite(length.count()) || !(length.count() > 0)) return std::nullopt;
  const double ms = std::round(length.count() * 1000);
  // As a double the maximum rounds up to 2^64, so >= keeps the cast in range.
  constexpr double kLargest = static_cast<double>(std::numeric_limits<std::uint64_t>::max());
  return ms >= kLargest ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(ms);
}

}  // namespace vantorix::platform
