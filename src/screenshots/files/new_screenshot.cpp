/*
 * Saves a picture as a new screenshot in three steps: open a hidden temporary file, fill it, then
 * give it its final name. One function encodes an image into the file, the other writes finished
 * PNG bytes. Naming has to come last, so that nobody listing the folder meets a half-written
 * picture.
 */
#include "screenshots/files/new_screenshot.h"

#include "library/project/path_text.h"
#include "screenshots/files/new_screenshot_file.h"
#include "screenshots/files/screenshot_png.h"

namespace vantorix::screenshots {

common::Result<SavedScreenshot> write_new_screenshot(const std::filesystem::path& folder, std::string_view wished_name,
                                                     const platform::Image& image) {
  auto file = open_new_screenshot_file(folder, wished_name);
  if (!file) return file.error();
  if (auto written = write_screenshot_png(*file, image); !written) return written.error();
  auto name = name_new_screenshot_file(*file, folder, wished_name);
  if (!name) return name.error();
  // The name given can differ from the wished one, for example by a number, so the record is built
  // from the answer.
  return SavedScreenshot{library::path_text(folder / *name), *name, image.width, image.height};
}

common::Result<std::filesystem::path> write_new_screenshot_bytes(const std::filesystem::path& folder,
                                                                 std::string_view wished_name, std::string_view png) {
  auto file = open_new_screenshot_file(folder, wished_name);
  if (!file) return file.error();
  if (auto written = file->write(png); !written) return written.error();
  auto name = name_new_screenshot_file(*file, folder, wished_name);
  if (!name) return name.error();
  return folder / *name;
}

}  // namespace vantorix::screenshots
