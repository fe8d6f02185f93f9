#pragma once

#include <filesystem>
#include <string>

namespace vantorix::library {

// A path as the text the interface receives: its bytes, with every ill-formed UTF-8 sequence
// replaced by U+FFFD (one replacement per maximal ill-formed subpart), so that any path can travel
// inside JSON. Thread-safe: a pure function.
std::string path_text(const std::filesystem::path& path);

}  // namespace vantorix::library
