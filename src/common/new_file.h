#pragma once

#include "common/result.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantorix::common {

// Saves `bytes` as a new file in `folder` without ever replacing another: under `wished_name`
// when it is free, else under the next free name of unique_file_path. The bytes are written once
// to a temporary file and forced to disk; the file takes the first name that is still free at the
// moment of its rename, so a file that appears meanwhile under the chosen name is never
// replaced. Answers the path written, or none when no free name is left (nothing was written).
// Fails with a File error of the system's text. Thread-safe: touches the file system only.
Result<std::optional<std::filesystem::path>> write_new_file(const std::filesystem::path& folder,
                                                            std::string_view wished_name, std::string_view bytes);

}  // namespace vantorix::common
