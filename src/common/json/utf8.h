#pragma once

#include <string>
#include <string_view>

namespace vantorix::common::json {

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// The bytes with every ill-formed sequence replaced by U+FFFD, one replacement per maximal
// ill-formed subpart (as the Unicode standard recommends), so that any bytes can be a JSON string.
std::string utf8_lossy(std::string_view bytes);

}  // namespace vantorix::common::json
