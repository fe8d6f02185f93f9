/*
 * Resolves a path and the screenshot folder to their real locations and accepts the path only when
 * it lies within; comparing the unresolved texts would let ".." or a link lead outside.
 */
#include "screenshots/files/screenshot_path.h"

#include "common/path_inside.h"

#include <string>
#include <system_error>

namespace vantorix::screenshots {

common::Result<std::filesystem::path> check_screenshot_path(const std::filesystem::path& folder,
                                                            std::string_view path) {
  using common::AppError;
  // A NUL byte would cut the path short on its way to the system.
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return AppError::message(std::string(kScreenshotNoLongerExists));
  }
  std::error_code error;
  // canonical needs the file to exist. With both file and folder gone, this message is the one
  // answered.
  const auto resolved = std::filesystem::canonical(std::filesystem::path(path), error);
  if (error) return AppError::message(std::string(kScreenshotNoLongerExists));
  const auto canonical_folder = std::filesystem::canonical(folder, error);
  if (error) return AppError::message(std::string(kScreenshotFolderMissing));
  // For the folder "/shots", "/shots/../x.png" has become "/x.png" here and is refused.
  if (!common::is_strictly_inside(resolved, canonical_folder)) return AppError::message(std::string(kNotAScreenshot));
  return resolved;
}

}  // namespace vantorix::screenshots
