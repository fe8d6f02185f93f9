#pragma once

#include <string>
#include <string_view>

// ASCII letter case for protocol texts (header names, schemes, media types, file extensions),
// whatever the locale says. Thread-safe: pure functions.
namespace vantorix::common {

// The text with A-Z made a-z; every other byte as it is.
std::string ascii_lower(std::string_view text);

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace vantorix::common
