#pragma once

#include "common/result.h"
#include "platform/image.h"
#include "screenshots/saved_screenshot.h"

#include <filesystem>
#include <string_view>

namespace vantorix::screenshots {

// Writes the image as a new PNG in the existing screenshot folder, whole under a hidden temporary
// name first and then named after `wished_name` without ever replacing or writing through another
// file (name_new_screenshot_file), and answers what was saved. A file whose write failed is
// removed again. Errors: the File error of the creation or the naming, and the PNG writer's.
// Blocks: run it on the blocking pool.
common::Result<SavedScreenshot> write_new_screenshot(const std::filesystem::path& folder, std::string_view wished_name,
                                                     const platform::Image& image);

// Writes PNG bytes, as they stand, as a new file in the existing screenshot folder, the same way,
// and answers its path. A file whose write failed is removed again. Errors: the File
// error of the creation or of the write.
// Blocks on the disk; thread-safe.
common::Result<std::filesystem::path> write_new_screenshot_bytes(const std::filesystem::path& folder,
                                                                 std::string_view wished_name, std::string_view png);

}  // namespace vantorix::screenshots
