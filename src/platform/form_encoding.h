#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The application/x-www-form-urlencoded format of the WHATWG URL Standard: query strings and
// form values.
namespace vantorix::platform {

// The byte serialisation of one value: ASCII letters, digits and "*", "-", ".", "_" kept, a space
// as "+", every other byte as "%" and two upper-case hexadecimal digits.
std::string form_encode(std::string_view value);

// The name-value pairs of a query (without "?"), in order: split at "&", empty pieces skipped,
// each split at its first "=", "+" read as a space and "%XX" as a byte, then read as UTF-8 with
// each invalid sequence replaced by U+FFFD.
std::vector<std::pair<std::string, std::string>> form_decode(std::string_view query);

// "%XX" sequences decoded to bytes; a "%" not followed by two hexadecimal digits stays as it is.
std::string percent_decode(std::string_view text);

}  // namespace vantorix::platform
