#pragma once

#include "common/result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kRecordFileOutside = "The project names a file outside its folder";

// The one check for every reader of a file name that a project record holds (`files`, the
// published file, a version's thumbnail and published file). Records name files inside the
// project folder, never paths: a plain name, "exports/<name>" for a quick recording's published
// file, or "versions/<id>/<name>" for a version's files, each part a plain name (not empty, not "." or "..", no NUL). With every link resolved the file
// must lie strictly inside the resolved project folder. Gives that resolved path, which the caller
// reads from then on (the name under the folder when no file is there yet); anything else,
// a dangling link included, fails with "The project names a file outside its folder", and
// nothing is read or written. Thread-safe: reads the file system only.
common::Result<std::filesystem::path> record_file_path(const std::filesystem::path& project_folder,
                                                       std::string_view name);

}  // namespace vantorix::library
