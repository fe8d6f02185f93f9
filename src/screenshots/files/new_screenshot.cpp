#include "screenshots/files/new_screenshot.h"

#include "common/file_descriptor.h"
#include "library/project/path_text.h"
#include "screenshots/files/new_screenshot_file.h"
#include "screenshots/files/screenshot_png.h"

#include <span>
#include <system_error>
#include <utility>

namespace vantorix::screenshots {
namespace {

// The user hears why the write failed; a file that cannot be removed as well stays behind empty.
void remove_unfinished(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

common::Result<SavedScreenshot> write_new_screenshot(const std::filesystem::path& folder, std::string_view wished_name,
                                                     const platform::Image& image) {
  auto file = create_new_screenshot_file(folder, wished_name);
  if (!file) return file.error();
  if (auto written = write_screenshot_png(file->file, image); !written) {
    remove_unfinished(file->path);
    return written.error();
  }
  { [[maybe_unused]] const common::FileDescriptor closed = std::move(file->file); }
  return SavedScreenshot{library::path_text(file->path), file->file_name, image.width, image.height};
}

common::Result<std::filesystem::path> write_new_screenshot_bytes(const std::filesystem::path& folder,
                                                                 std::string_view wished_name, std::string_view png) {
  auto file = create_new_screenshot_file(folder, wished_name);
  if (!file) return file.error();
  if (auto written = common::write_all(file->file.get(), std::as_bytes(std::span(png.data(), png.size()))); !written) {
    remove_unfinished(file->path);
    return written.error();
  }
  return file->path;
}

}  // namespace vantorix::screenshots
