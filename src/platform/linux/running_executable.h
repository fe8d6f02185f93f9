#pragma once

#include "common/result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::platform::linux {

// The running executable's own path, links resolved; empty when the system cannot tell.
std::filesystem::path running_executable();

// Whether an update may replace the executable: a probe folder ".vantorix-update-{pid}" can be
// created beside it (and is removed again at once), and the file has a write-permission bit. A
// system install in a folder the user may not write gives false.
bool can_replace_executable(const std::filesystem::path& executable);

// Replaces the process with the executable run with `arguments` (the first is its name). Returns
// only when that fails, with the system's text.
common::AppError run_in_place_of_process(const std::filesystem::path& executable, const std::vector<std::string>& arguments);

}  // namespace vantorix::platform::linux
