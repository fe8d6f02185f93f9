#include "screenshots/folder/rename_screenshot.h"

#include "common/white_space.h"
#include "screenshots/files/companion_files.h"
#include "screenshots/files/screenshot_entry.h"
#include "screenshots/files/screenshot_path.h"
#include "screenshots/screenshot_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vantorix::screenshots {

namespace {

namespace fs = std::filesystem;
using common::AppError;

std::optional<struct stat> link_status(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
  return status;
}

bool is_same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

enum class Moved { Done, Taken, Failed };

// Renames without replacing anything at `to`; the same file under another letter case (a volume
// that ignores case) is renamed in place.
Moved move_without_replacing(const fs::path& from, const fs::path& to, std::error_code& error) {
  const auto source = link_status(from);
  const auto target = link_status(to);
  if (source && target && is_same_file(*source, *target)) {
    if (::rename(from.c_str(), to.c_str()) == 0) return Moved::Done;
  } else if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return Moved::Done;
  } else if (errno == EINVAL) {
    // A file system without the no-replace rename: a hard link is as exclusive.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return Moved::Done;
    }
  }
  if (errno == EEXIST) return Moved::Taken;
  error = std::error_code(errno, std::system_category());
  return Moved::Failed;
}

// Moves back what a failed rename moved, newest first; what cannot go back stays where it is.
void move_back(const std::vector<std::pair<fs::path, fs::path>>& moved) {
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    std::error_code ignored;  // the first failure is the one the user hears
    (void)move_without_replacing(it->second, it->first, ignored);
  }
}

}  // namespace

common::Result<settings::ScreenshotEntry> rename_screenshot(const fs::path& folder, std::string_view path,
                                                            std::string_view title) {
  auto old_path = check_screenshot_path(folder, path);
  if (!old_path) return old_path.error();
  std::error_code error;
  const fs::path canonical_folder = fs::canonical(folder, error);
  if (error) return AppError::message(std::string(kScreenshotFolderMissing));
  const std::string_view trimmed = common::trim_white_space(title);
  if (trimmed.find_first_not_of('.') == std::string_view::npos) return AppError::message(std::string(kEnterAName));
  const std::string name = sanitize_file_name(trimmed);
  // A name the list would not show would hide the screenshot: nothing moves under it.
  if (!is_listable_screenshot_name(name)) return AppError::message(std::string(kChooseDifferentName));
  const fs::path new_path = canonical_folder / name;
  if (new_path != *old_path) {
    std::vector<std::pair<fs::path, fs::path>> moved;
    switch (move_without_replacing(*old_path, new_path, error)) {
      case Moved::Taken:
        return AppError::message(std::string(kNameAlreadyExists));
      case Moved::Failed:
        return AppError::file(error);
      case Moved::Done:
        moved.emplace_back(*old_path, new_path);
    }
    for (std::string_view ending : kCompanionEndings) {
      const fs::path from = screenshot_sidecar_path(*old_path, ending);
      if (!link_status(from)) continue;
      const fs::path to = screenshot_sidecar_path(new_path, ending);
      const Moved outcome = move_without_replacing(from, to, error);
      if (outcome == Moved::Done) {
        moved.emplace_back(from, to);
        continue;
      }
      move_back(moved);
      if (outcome == Moved::Taken) return AppError::message(std::string(kNameAlreadyExists));
      return AppError::file(error);
    }
  }
  auto entry = read_screenshot_entry(new_path);
  if (!entry) return AppError::message(std::string(kUnreadableAfterRename));
  return *std::move(entry);
}

}  // namespace vantorix::screenshots
