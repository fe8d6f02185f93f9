/*
 * Takes a screenshot, saves it as a new file in the folder and adds a card for it to the stack.
 * The steps run in that order and the first error ends them, so a card is only added for a file
 * that was saved.
 */
#include "screenshots/capture/take_screenshot.h"

#include "screenshots/capture/screenshot_capture.h"
#include "screenshots/capture/source_display.h"
#include "screenshots/files/new_screenshot.h"
#include "screenshots/stack/stack_push.h"

#include <system_error>
#include <variant>

namespace vantorix::screenshots {

namespace {

// The display a card names: that of a display or an area source.
std::optional<std::uint32_t> card_display(const std::optional<settings::CaptureSource>& source) {
  return source ? source_display_id(*source) : std::nullopt;
}

}  // namespace

common::Result<SavedScreenshot> take_screenshot(const std::filesystem::path& folder, CaptureStack& stack,
                                                StackDesktop& desktop,
                                                const std::optional<settings::CaptureSource>& source,
                                                std::string_view name) {
  std::error_code error;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(folder, error);
  if (error) return common::AppError::file(error);
  auto image = capture_screenshot_image(desktop.capture(), desktop.pointer(), source);
  if (!image) return image.error();
  auto saved = write_new_screenshot(folder, name, *image);
  if (!saved) return saved.error();
  // When the card fails, the file already saved stays in the folder and the caller gets the card's
  // error.
  if (auto added = add_screenshot_capture_card(stack, desktop, *saved, card_display(source)); !added) {
    return added.error();
  }
  return saved;
}

}  // namespace vantorix::screenshots
