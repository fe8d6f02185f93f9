#include "cloud/sharing/sync/sync_status.h"

#include <cmath>
#include <limits>

namespace vantorix::cloud {

json::ReadResult<Status> read_sync_status_reply(const json::Value& value) { return json::from_value<Status>(value); }

std::uint64_t remote_revision(double number) {
  const double rounded = std::round(number);
  if (!(rounded > 0)) return 0;  // negative, zero and not a number alike
  // 2^64 is exactly representable; every double below it converts without overflow.
  if (rounded >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(rounded);
}

std::optional<std::uint64_t> remote_revision(const json::Value* number) {
  if (number == nullptr || !number->is_number()) return std::nullopt;
  if (const auto whole = number->to_u64()) return *whole;
  return remote_revision(*number->to_f64());
}

}  // namespace vantorix::cloud
