#pragma once

#include "cloud/cloud.h"
#include "common/result.h"
#include "settings/screenshot_entry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A local copy of a screenshot that lives on the web application, made so that it can be edited:
// its picture becomes a new screenshot of the folder, with its share address beside it when that
// is a share page of the web application configured now.
// Blocks on the disk; thread-safe.
namespace vantorix::cloud {

inline constexpr std::string_view kUnreadableAfterSaving = "The screenshot could not be read after saving";

struct CloudScreenshotCopy {
  std::string title;
  // The PNG file's bytes.
  std::string_view png;
  // As the interface sent it; kept only when check_screenshot_share_url accepts it.
  std::optional<std::string> share_url;
};

// Saves the copy as "<sanitised title>.png" in `folder` (created when missing), or under the
// first free numbered name, and answers its listed entry. Fails with the PNG reader's sentences
// before anything is written, the File error of the folder or the file, or "The screenshot could
// not be read after saving" (the files written then stay).
common::Result<settings::ScreenshotEntry> save_cloud_screenshot(const Cloud& cloud, const std::filesystem::path& folder,
                                                                const CloudScreenshotCopy& copy);

}  // namespace vantorix::cloud
