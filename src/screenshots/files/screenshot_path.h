#pragma once

#include "common/result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::screenshots {

inline constexpr std::string_view kScreenshotNoLongerExists = "That screenshot no longer exists";
inline constexpr std::string_view kScreenshotFolderMissing = "The screenshot folder is missing";
inline constexpr std::string_view kNotAScreenshot = "Not a Vantorix screenshot";

// Accepts a path from the interface only when, with ".." and every link resolved, it lies inside
// the resolved screenshot folder, and gives that resolved path, which the caller uses from then
// on. Errors: "That screenshot no longer exists" (it does not resolve, or holds a NUL), "The
// screenshot folder is missing", "Not a Vantorix screenshot" (outside the folder, or the folder).
// Thread-safe: reads the file system only.
common::Result<std::filesystem::path> check_screenshot_path(const std::filesystem::path& folder, std::string_view path);

}  // namespace vantorix::screenshots
