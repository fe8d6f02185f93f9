#pragma once

#include "common/result.h"
#include "settings/screenshot_entry.h"

#include <filesystem>
#include <string_view>

namespace vantorix::screenshots {

inline constexpr std::string_view kEnterAName = "Enter a name";
inline constexpr std::string_view kChooseDifferentName = "Choose a different name";
inline constexpr std::string_view kNameAlreadyExists = "A screenshot with that name already exists";
inline constexpr std::string_view kUnreadableAfterRename = "The screenshot could not be read after renaming";

// `rename_screenshot`: gives the screenshot and its companions the name made from `title`. Never
// replaces another file: a name taken by anything but the screenshot itself (a change of letter
// case on a volume that ignores case) is refused, and so is a companion name already in use; a
// title of only dots, or a name the folder's list would not show, renames nothing. The
// PNG is renamed first; when a companion cannot follow, everything moved goes back. Errors: the
// path check's, "The screenshot folder is missing", "Enter a name", "Choose a different name",
// "A screenshot with that name already exists", a File error, "The screenshot could not be read
// after renaming". Thread-safe.
common::Result<settings::ScreenshotEntry> rename_screenshot(const std::filesystem::path& folder, std::string_view path,
                                                            std::string_view title);

}  // namespace vantorix::screenshots
