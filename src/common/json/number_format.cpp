#include "common/json/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace vantorix::common::json {

void append_float(std::string& out, double value) {
  // Shortest round-trip digits come from to_chars in scientific form: [-]d[.ddd]e[+-]x.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  (void)ec;  // 32 bytes always hold a scientific double
  const char* p = buffer;
  if (*p == '-') {
    out.push_back('-');
    ++p;
  }
  char digits[20];
  int length = 0;
  digits[length++] = *p++;
  if (*p == '.') {
    ++p;
    while (*p != 'e') digits[length++] = *p++;
  }
  ++p;  // 'e'
  int exponent = 0;
  std::from_chars(*p == '+' ? p + 1 : p, end, exponent);

  // kk is the position of the decimal point relative to the digits: value = 0.d1d2... * 10^kk.
  const int kk = exponent + 1;
  if (length <= kk && kk <= 16) {
    out.append(digits, length);
    out.append(kk - length, '0');
    out.append(".0");
  } else if (0 < kk && kk <= 16) {
    out.append(digits, kk);
    out.push_back('.');
    out.append(digits + kk, length - kk);
  } else if (-5 < kk && kk <= 0) {
    out.append("0.");
    out.append(-kk, '0');
    out.append(digits, length);
  } else {
    out.push_back(digits[0]);
    if (length > 1) {
      out.push_back('.');
      out.append(digits + 1, length - 1);
    }
    out.push_back('e');
    char exp_text[8];
    auto exp_end = std::to_chars(exp_text, exp_text + sizeof exp_text, kk - 1).ptr;
    out.append(exp_text, exp_end);
  }
}

double shortest_float_as_double(float value) {
  if (!std::isfinite(value)) return value;
  // At most 9 significant digits: the double nearest to them prints back as the same digits.
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  double wide = value;
  std::from_chars(buffer, end, wide);
  return wide;
}

void append_unsigned(std::string& out, std::uint64_t value) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

void append_signed(std::string& out, std::int64_t value) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

}  // namespace vantorix::common::json
