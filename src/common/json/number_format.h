#pragma once

#include <cstdint>
#include <string>

namespace vantorix::common::json {

// Appends the shortest decimal text that reads back to the same double: plain notation for
// decimal exponents from -5 to 16 with ".0" after whole numbers (100.0, 0.001234), scientific
// otherwise (1e20, 1.5e-7). The caller handles non-finite values.
void append_float(std::string& out, double value);

// The double nearest to the shortest decimal that reads back to `value` as a float, so that
// writing it with append_float gives the float's own shortest digits. Non-finite values pass
// through unchanged.
double shortest_float_as_double(float value);

void append_unsigned(std::string& out, std::uint64_t value);
void append_signed(std::string& out, std::int64_t value);

}  // namespace vantorix::common::json
