/*
 * Checks the picture, writes it as a new file, puts the share address beside it and reads the
 * entry back from disk, so the answer describes what was really saved. A later failure does not
 * remove files already written.
 */
#include "cloud/sharing/screenshots/cloud_screenshot_copy.h"

#include "cloud/sharing/screenshots/share_sidecar.h"
#include "cloud/sharing/screenshots/share_url_check.h"
#include "common/app_error.h"
#include "screenshots/files/new_screenshot.h"
#include "screenshots/files/screenshot_entry.h"
#include "screenshots/png_size.h"

#include <system_error>

namespace vantorix::cloud {

common::Result<settings::ScreenshotEntry> save_cloud_screenshot(const Cloud& cloud, const std::filesystem::path& folder,
                                                                const CloudScreenshotCopy& copy) {
  // Only the check matters here: the entry reads the size from the file written.
  if (auto size = screenshots::read_png_size(copy.png); !size) return size.error();
  // A folder that already exists sets no error here, so only a real failure to create it ends the
  // save.
  std::error_code created;
  std::filesystem::create_directories(folder, created);
  if (created) return common::AppError::file(created);
  auto path = screenshots::write_new_screenshot_bytes(folder, copy.title, copy.png);
  if (!path) return path.error();
  // A missing or refused address only leaves out the sidecar; the copy is still saved.
  if (auto share_url = check_screenshot_share_url(cloud, copy.share_url)) write_share_sidecar(*path, *share_url);
  auto entry = screenshots::read_screenshot_entry(*path);
  if (!entry) return common::AppError::message(std::string(kUnreadableAfterSaving));
  return *std::move(entry);
}

}  // namespace vantorix::cloud
