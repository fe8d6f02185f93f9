/*
 * Takes a still in three layers, each built on the one before: resolving the source into a filter
 * and a size, capturing the image, and writing it to a new PNG file. Each layer hands on the
 * errors of the one below unchanged and adds its own.
 */
#include "screenshots/capture/screenshot_capture.h"

#include "recording/source_resolution.h"
#include "screenshots/files/new_screenshot_file.h"
#include "screenshots/files/screenshot_png.h"

#include <string>
#include <system_error>

namespace vantorix::screenshots {

common::Result<StillRequest> resolve_still(platform::ScreenCapture& capture, platform::Pointer& pointer,
                                           const std::optional<settings::CaptureSource>& source) {
  // The last two arguments are the display id and the quick flag that a recording passes; a still
  // has neither.
  auto resolved = recording::resolve_capture_source(capture, pointer, source, std::nullopt, false);
  if (!resolved) return resolved.error();
  return StillRequest{resolved->filter,
                      {.width = resolved->pixel_width,
                       .height = resolved->pixel_height,
                       .source_rect = resolved->source_rect,
                       .shows_cursor = false}};
}

common::Result<platform::Image> capture_screenshot_image(platform::ScreenCapture& capture, platform::Pointer& pointer,
                                                         const std::optional<settings::CaptureSource>& source) {
  auto still = resolve_still(capture, pointer, source);
  if (!still) return still.error();
  auto image = capture.capture_image(still->filter, still->settings);
  // Only the capture itself gets the prefix, so a resolution error above keeps its own sentence.
  if (!image) return common::AppError::message(std::string(kScreenshotFailed) + image.error().display());
  return image;
}

common::Result<platform::ImageSize> capture_screenshot_file(platform::ScreenCapture& capture,
                                                            platform::Pointer& pointer,
                                                            const std::optional<settings::CaptureSource>& source,
                                                            const std::filesystem::path& path) {
  // The image comes first, so a failed capture creates no file at `path`.
  auto image = capture_screenshot_image(capture, pointer, source);
  if (!image) return image.error();
  auto file = create_file_exclusively(path);
  if (!file) return file.error();
  if (auto written = write_screenshot_png(*file, *image); !written) {
    std::error_code ignored;  // the write's failure is what the caller needs to hear
    // Reached only after the exclusive create succeeded, so this cleans up the file made here and
    // not one that was there before.
    std::filesystem::remove(path, ignored);
    return written.error();
  }
  return platform::ImageSize{image->width, image->height};
}

}  // namespace vantorix::screenshots
