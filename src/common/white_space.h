#pragma once

#include <cstddef>
#include <string_view>

// Unicode white space (the White_Space property) in UTF-8 texts, whatever the locale says.
// Thread-safe: pure functions.
namespace vantorix::common {

// The text without the white space at both ends.
std::string_view trim_white_space(std::string_view text);

// The length in bytes of the one white-space character the text starts with; 0 when it starts
// with anything else.
std::size_t white_space_prefix(std::string_view text);

}  // namespace vantorix::common
