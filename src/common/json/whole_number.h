#pragma once

#include "common/json/value.h"

#include <cstdint>
#include <optional>

namespace vantorix::common::json {

// A number of a server's reply read as a whole count: rounded to the nearest whole number (halves
// away from zero), a negative number or NaN made 0, anything past the 64-bit range made its
// largest value. None when the value is absent or not a number. Thread-safe: pure.
std::optional<std::uint64_t> rounded_count(const Value* value);
// The same rule for a number already read.
std::uint64_t rounded_count(double number);

}  // namespace vantorix::common::json
