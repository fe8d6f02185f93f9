#pragma once

#include "common/result.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/trash.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// What the interface does with one screenshot of the folder besides renaming it. Each checks the
// path first (its errors are those of check_screenshot_path) and touches nothing outside the
// folder.
namespace vantorix::screenshots {

// `delete_screenshot`: each companion alone to the Trash (a failure leaves it in the folder), then
// the PNG; "Could not move the screenshot to the Trash: {}". Blocks on the Trash.
common::Result<void> delete_screenshot(const std::filesystem::path& folder, platform::Trash& trash,
                                       std::string_view path);

// `copy_screenshot`: the picture (not the file) on the clipboard. Errors: a File error of the
// read, "Could not read the screenshot: {}" (not an image, or one that claims more than 2^28
// pixels), "Could not copy the screenshot: {}".
common::Result<void> copy_screenshot(const std::filesystem::path& folder, platform::Clipboard& clipboard,
                                     std::string_view path);

// `save_screenshot`: a copy of the PNG alone where the user chooses in a save panel that starts
// in their Downloads folder; the chosen path, or none when they cancel. Errors: the panel's,
// "Unusable location: {}", a File error of the copy. Blocks until the user answers: run it on the
// blocking pool.
common::Result<std::optional<std::string>> save_screenshot(const std::filesystem::path& folder,
                                                           platform::Dialogs& dialogs, std::string_view path);

}  // namespace vantorix::screenshots
