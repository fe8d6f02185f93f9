#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kExportNameNotAllowed = "That export file name is not allowed";

// The endings of the files an export writes, compared in lower case.
inline constexpr std::array<std::string_view, 7> kExportSuffixes = {".mp4", ".mov", ".webm", ".gif",
                                                                    ".srt", ".vtt", ".md"};

// Longest export file name, in bytes.
inline constexpr std::size_t kMaxExportNameBytes = 160;

// Whether a file name from the interface may name an export file: 1 to 160 bytes of ASCII
// letters, digits, "-", "." and "_", not starting with "." and holding no "..", ending (in ASCII
// lower case) with one of `suffixes`. Such a name has no separator and never climbs out of the
// folder it is joined to. Thread-safe: pure.
bool is_allowed_export_name(std::string_view name, std::span<const std::string_view> suffixes);

}  // namespace vantorix::library
