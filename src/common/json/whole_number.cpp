#include "common/json/whole_number.h"

#include <cmath>
#include <limits>

namespace vantorix::common::json {

std::uint64_t rounded_count(double number) {
  const double rounded = std::round(number);
  if (!(rounded > 0)) return 0;  // negative, zero and NaN alike
  // 2^64 is exactly representable; every double below it converts without overflow.
  if (rounded >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(rounded);
}

std::optional<std::uint64_t> rounded_count(const Value* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  // Whole numbers are taken as they are, without passing through a double.
  if (const auto whole = value->to_u64()) return *whole;
  return rounded_count(*value->to_f64());
}

}  // namespace vantorix::common::json
