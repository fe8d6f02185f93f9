#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kMainVersionName = "Main";
inline constexpr std::string_view kDefaultVersionName = "Version";
inline constexpr std::string_view kDefaultClipName = "Clip";
inline constexpr std::size_t kMaxVersionNameCharacters = 80;

// Thread-safe: pure functions. Characters are Unicode scalar values.

// The name with every run of Unicode white space made one space and none around it, cut to
// kMaxVersionNameCharacters; `default_name` when nothing is left.
std::string normalize_version_name(std::string_view name, std::string_view default_name);

// A version's own title: trimmed of Unicode white space and cut to 200 characters; none when
// nothing is left.
std::optional<std::string> normalize_version_title(std::string_view title);

}  // namespace vantorix::library
