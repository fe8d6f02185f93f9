#include "cloud/sharing/guides/guide_reply_numbers.h"

#include <cmath>
#include <limits>

namespace vantorix::cloud {

std::uint64_t reply_count(const common::json::Value& reply, std::string_view key) {
  if (!reply.is_object()) return 0;
  const common::json::Value* number = reply.find(key);
  if (number == nullptr || !number->is_number()) return 0;
  if (auto whole = number->to_u64()) return *whole;
  const auto value = number->to_f64();
  if (!value || !std::isfinite(*value) || *value < 0) return 0;
  // 2^64 as a double; anything at or above it is the largest count.
  constexpr double kPastLargest = 18446744073709551616.0;
  if (*value >= kPastLargest) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(*value);
}

}  // namespace vantorix::cloud
