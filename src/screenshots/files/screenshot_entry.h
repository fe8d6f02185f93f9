#pragma once

#include "common/result.h"
#include "settings/screenshot_entry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

// Reading the screenshot folder: which files are screenshots and what the interface lists of each.
namespace vantorix::screenshots {

inline constexpr std::string_view kTextCapturePrefix = "text-capture-";

// Whether the folder's list shows a file of this name: it ends in ".png" and is no companion, no
// text capture's image and no hidden name. Thread-safe: pure.
bool is_listable_screenshot_name(std::string_view name);

// The screenshot at `path`; none when it is no listable screenshot: a name not ending in ".png",
// a companion, a text capture's image, a hidden name, or anything but a regular file (links are
// followed). The size comes from the PNG header (0 × 0 when it does not read), the creation time
// from the file's birth time (else its modification time; 0 before 1970), `edited` from the
// original's presence and the share link from the share record.
// Thread-safe: reads the file system only.
std::optional<settings::ScreenshotEntry> read_screenshot_entry(const std::filesystem::path& path);

// Every screenshot of the folder, newest first; equal times keep the folder's order. An
// unreadable or missing folder gives none. Thread-safe.
std::vector<settings::ScreenshotEntry> list_screenshots(const std::filesystem::path& folder);

// Unix milliseconds of the file's birth time, else its modification time; 0 when neither is
// known or the time is before 1970.
std::uint64_t file_created_ms(const std::filesystem::path& path);

}  // namespace vantorix::screenshots
