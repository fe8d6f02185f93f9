#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantorix::library {

// A path as the text the interface receives: its bytes, with every ill-formed UTF-8 sequence
// replaced by U+FFFD (one replacement per maximal ill-formed subpart), so that any path can travel
// inside JSON. Thread-safe: a pure function.
std::string path_text(const std::filesystem::path& path);

// The same repair for any byte string.
std::string utf8_lossy(std::string_view bytes);

}  // namespace vantorix::library
