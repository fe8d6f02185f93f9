#include "screenshots/capture/take_screenshot.h"

#include "library/project/path_text.h"
#include "screenshots/capture/screenshot_capture.h"
#include "screenshots/files/new_screenshot_file.h"
#include "screenshots/files/screenshot_png.h"
#include "screenshots/stack/stack_push.h"

#include <system_error>
#include <variant>

namespace vantorix::screenshots {

namespace {

// The display a card names: that of a display or an area source.
std::optional<std::uint32_t> card_display(const std::optional<settings::CaptureSource>& source) {
  if (!source) return std::nullopt;
  if (const auto* display = std::get_if<settings::DisplayTarget>(&source->target)) return display->display_id;
  if (const auto* area = std::get_if<settings::AreaSelection>(&source->target)) return area->display_id;
  return std::nullopt;
}

}  // namespace

common::Result<SavedScreenshot> take_screenshot(const std::filesystem::path& folder, CaptureStack& stack,
                                                StackDesktop& desktop,
                                                const std::optional<settings::CaptureSource>& source,
                                                std::string_view name) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return common::AppError::file(error);
  auto image = capture_screenshot_image(desktop.capture(), desktop.pointer(), source);
  if (!image) return image.error();
  auto file = create_new_screenshot_file(folder, name);
  if (!file) return file.error();
  if (auto written = write_screenshot_png(file->file, *image); !written) {
    std::filesystem::remove(file->path, error);  // the write's failure is what the user hears
    return written.error();
  }
  { [[maybe_unused]] const common::FileDescriptor closed = std::move(file->file); }
  const SavedScreenshot saved{library::path_text(file->path), file->file_name, image->width, image->height};
  if (auto added = add_screenshot_capture_card(stack, desktop, saved, card_display(source)); !added) {
    return added.error();
  }
  return saved;
}

}  // namespace vantorix::screenshots
