#pragma once

#include <algorithm>

namespace vantorix::common {

// `value` held within lo .. hi. Computed bounds can cross (a display narrower than the smallest
// area gives hi below lo), where std::clamp is undefined; here the upper bound then wins, the
// same rule the interface's geometry applies.
// Thread-safe: a pure function.
constexpr double clamp_value(double value, double lo, double hi) {
  if (hi < lo) return hi;
  return std::min(std::max(value, lo), hi);
}

}  // namespace vantorix::common
