#include "cloud/sharing/storage/upload_replies.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vantorix::cloud {
namespace {

// 2^64, exact as a double.
constexpr double kTwoTo64 = 18446744073709551616.0;

}  // namespace

std::optional<std::uint64_t> whole_number_of(double number) {
  if (!std::isfinite(number) || number < 0 || number > kTwoTo64 || std::round(number) != number) return std::nullopt;
  if (number == kTwoTo64) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(number);
}

std::string not_a_whole_number(double number) {
  // Plain notation with the fewest digits that read back to the number (2.5, -1, 0.00000015),
  // never an exponent; the longest such text of a double is a few hundred characters.
  char digits[400];
  const auto written = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
  return "expected a whole number, got " + std::string(digits, written.ptr);
}

json::ReadResult<BeginResult> read_begin_upload_reply(const json::Value& value) {
  return json::from_value<BeginResult>(value);
}

json::ReadResult<std::uint64_t> read_whole_number(const json::Value& value) {
  auto number = json::from_value<WholeNumber>(value);
  if (!number) return number.error();
  return number->value;
}

json::ReadResult<Signed> read_signed_part_reply(const json::Value& value) { return json::from_value<Signed>(value); }

}  // namespace vantorix::cloud
