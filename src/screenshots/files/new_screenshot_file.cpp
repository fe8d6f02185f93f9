#include "screenshots/files/new_screenshot_file.h"

#include "screenshots/files/companion_files.h"
#include "screenshots/screenshot_names.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace vantorix::screenshots {

namespace {

namespace fs = std::filesystem;

constexpr int kExclusiveFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
constexpr unsigned kNewFileMode = 0666;

// Whether anything, a dangling link included, is at the path. A status that cannot be read
// counts as nothing: the exclusive creation then says whether the name is free.
bool is_taken(const fs::path& candidate) {
  struct stat status {};
  return ::lstat(candidate.c_str(), &status) == 0;
}

}  // namespace

common::Result<common::FileDescriptor> create_file_exclusively(const fs::path& path) {
  return common::FileDescriptor::open(path, kExclusiveFlags, kNewFileMode);
}

common::Result<NewScreenshotFile> create_new_screenshot_file(const fs::path& folder, std::string_view wished_name) {
  std::string file_name = sanitize_file_name(wished_name);
  const std::string stem = trim_png_suffix(file_name);
  for (std::uint64_t n = 2;; ++n) {
    const fs::path candidate = folder / file_name;
    if (!is_taken(candidate) && !has_companion_ending(file_name)) {
      auto created = create_file_exclusively(candidate);
      if (created) return NewScreenshotFile{*std::move(created), candidate, std::move(file_name)};
      // Another capture took the name between the look and the creation: try the next one.
      if (!is_taken(candidate)) return created.error();
    }
    file_name = stem + " (" + std::to_string(n) + ").png";
  }
}

}  // namespace vantorix::screenshots
