#include "screenshots/files/new_screenshot.h"

#include "library/project/path_text.h"
#include "screenshots/files/new_screenshot_file.h"
#include "screenshots/files/screenshot_png.h"

#include <system_error>
#include <utility>

namespace vantorix::screenshots {

common::Result<SavedScreenshot> write_new_screenshot(const std::filesystem::path& folder, std::string_view wished_name,
                                                     const platform::Image& image) {
  auto file = create_new_screenshot_file(folder, wished_name);
  if (!file) return file.error();
  if (auto written = write_screenshot_png(file->file, image); !written) {
    std::error_code ignored;  // the write's failure is what the user hears
    std::filesystem::remove(file->path, ignored);
    return written.error();
  }
  { [[maybe_unused]] const common::FileDescriptor closed = std::move(file->file); }
  return SavedScreenshot{library::path_text(file->path), file->file_name, image.width, image.height};
}

}  // namespace vantorix::screenshots
