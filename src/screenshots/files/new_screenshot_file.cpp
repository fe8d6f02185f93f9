/*
 * Opens the temporary file of a new screenshot and later moves it to the first free name in a
 * numbered series. A separate helper creates an empty file at an exact path.
 */
#include "screenshots/files/new_screenshot_file.h"

#include "screenshots/files/companion_files.h"
#include "screenshots/screenshot_names.h"

#include <fcntl.h>

#include <cstdint>

namespace vantorix::screenshots {

namespace {

namespace fs = std::filesystem;

constexpr int kExclusiveFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
constexpr unsigned kNewFileMode = 0666;

}  // namespace

common::Result<common::FileDescriptor> create_file_exclusively(const fs::path& path) {
  return common::FileDescriptor::open(path, kExclusiveFlags, kNewFileMode);
}

common::Result<common::AtomicFileWriter> open_new_screenshot_file(const fs::path& folder,
                                                                  std::string_view wished_name) {
  return common::AtomicFileWriter::open_hidden(folder / sanitize_file_name(wished_name));
}

common::Result<std::string> name_new_screenshot_file(common::AtomicFileWriter& file, const fs::path& folder,
                                                     std::string_view wished_name) {
  std::string file_name = sanitize_file_name(wished_name);
  const std::string stem = trim_png_suffix(file_name);
  // "Shot.png" is followed by "Shot (2).png" and "Shot (3).png". The commit itself is the test for
  // a free name: looking first would leave a gap in which another capture could take it.
  for (std::uint64_t n = 2;; ++n) {
    // "a.original.png" would pass for the original of "a.png", so it is skipped and "a.original
    // (2).png" tried.
    if (!has_companion_ending(file_name)) {
      auto named = file.commit_as_new(folder / file_name);
      if (!named) return named.error();
      if (*named) return file_name;
    }
    file_name = stem + " (" + std::to_string(n) + ").png";
  }
}

}  // namespace vantorix::screenshots
