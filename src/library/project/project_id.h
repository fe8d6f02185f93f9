#pragma once

#include <string>
#include <string_view>

namespace vantorix::library {

// A project id is exactly 36 bytes, each a decimal digit, `a`-`f`, `A`-`F` or `-`; where the
// hyphens stand is free. Such a text can only ever name one folder directly inside the library.
// Thread-safe: pure.
bool is_valid_project_id(std::string_view id);

// A random version-4 UUID in lower-case hyphenated form (8-4-4-4-12), from the system's random
// source. Thread-safe.
std::string new_project_id();

}  // namespace vantorix::library
