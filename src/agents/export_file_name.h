#pragma once

#include "common/result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vantorix::agents {

inline constexpr std::string_view kNotAnExportFileName = "Not an export file name";
inline constexpr std::size_t kMaxExportNameBytes = 120;
inline constexpr std::array<std::string_view, 5> kGuideExportSuffixes = {".md", ".html", ".json", ".zip", ".docx"};
inline constexpr std::array<std::string_view, 2> kDocExportSuffixes = {".zip", ".docx"};

// What the export commands share: the raw body's header and sentences, and the largest file.
inline constexpr std::string_view kFileNameHeader = "file-name";
inline constexpr std::string_view kExpectedTheFileBytes = "Expected the file bytes";
inline constexpr std::string_view kMissingTheFileName = "Missing the file name";
inline constexpr std::string_view kExportTooLarge = "This export is too large";
inline constexpr std::uint64_t kMaxExportFileBytes = 314'572'800;

// The name an agent gave an export file, trimmed of surrounding white space, when it is 1 to 120
// bytes of UTF-8 that do not start with ".", hold only ASCII letters and digits, space, "-", "."
// and "_" or characters above U+00A9 that Unicode files as letters or numbers, and end in one of
// `suffixes` (ASCII case ignored). So it never names a folder, a hidden file or a path elsewhere.
// Else fails with "Not an export file name". Thread-safe: pure.
common::Result<std::string> check_export_file_name(std::string_view name, std::span<const std::string_view> suffixes);

}  // namespace vantorix::agents
