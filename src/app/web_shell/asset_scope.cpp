/*
 * Decides whether a requested file lies under an opened folder. Both sides are made canonical
 * before the comparison, so links and dot components are gone when is_inside compares them; a
 * mutex guards the folder list.
 */
#include "app/web_shell/asset_scope.h"

#include <algorithm>

namespace vantorix::app::web_shell {
namespace {

namespace fs = std::filesystem;

// Whole components only, so "/lib/Vantorix2" is not inside "/lib/Vantorix".
bool is_inside(const fs::path& path, const fs::path& folder) {
  // Reaching the folder's end means its components all matched: for folder /lib/a, the path
  // /lib/a/x passes, while /lib fails because the path ends first.
  auto [folder_end, path_at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folder_end == folder.end();
}

}  // namespace

common::Result<void> AssetScope::open_folder(const fs::path& folder) {
  std::error_code error;
  fs::path canonical = fs::canonical(folder, error);
  if (error) return common::AppError(error);
  std::lock_guard lock(mutex_);
  folders_.push_back(std::move(canonical));
  return {};
}

common::Result<fs::path> AssetScope::resolve(const fs::path& requested) const {
  if (!requested.is_absolute()) return common::AppError::message(std::string(kNotAnOpenedFile));
  std::error_code error;
  fs::path canonical = fs::canonical(requested, error);
  if (error) return common::AppError::message(std::string(kNotAnOpenedFile));
  std::lock_guard lock(mutex_);
  for (const auto& folder : folders_) {
    if (is_inside(canonical, folder)) return canonical;
  }
  return common::AppError::message(std::string(kNotAnOpenedFile));
}

}  // namespace vantorix::app::web_shell
