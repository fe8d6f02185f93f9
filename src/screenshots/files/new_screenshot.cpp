#include "screenshots/files/new_screenshot.h"

#include "common/file_descriptor.h"
#include "common/remove_quietly.h"
#include "library/project/path_text.h"
#include "screenshots/files/new_screenshot_file.h"
#include "screenshots/files/screenshot_png.h"

#include <span>
#include <utility>

namespace vantorix::screenshots {

common::Result<SavedScreenshot> write_new_screenshot(const std::filesystem::path& folder, std::string_view wished_name,
                                                     const platform::Image& image) {
  auto file = create_new_screenshot_file(folder, wished_name);
  if (!file) return file.error();
  if (auto written = write_screenshot_png(file->file, image); !written) {
    common::remove_quietly(file->path);  // the user hears why the write failed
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
    common::remove_quietly(file->path);  // the user hears why the write failed
    return written.error();
  }
  return file->path;
}

}  // namespace vantorix::screenshots
