/*
 * Looks up a card by id and turns it into the file and picture that a drag carries. The stack's
 * lock covers only the lookup; the file test, path check and image decoding work on a copy of the
 * capture.
 */
#include "screenshots/stack/capture_drag.h"

#include "library/project/recording_path.h"
#include "screenshots/files/screenshot_path.h"
#include "screenshots/stack/drag_image.h"
#include "screenshots/stack/stack_commands.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace vantorix::screenshots {

common::Result<CaptureDrag> prepare_capture_drag(CaptureStack& stack, const std::filesystem::path& screenshot_folder,
                                                 const library::Library& library, std::string_view id) {
  std::optional<settings::Capture> capture;
  {
    auto fields = stack.guarded().lock();
    if (fields.is_poisoned()) return stack_unavailable();
    auto card = std::ranges::find_if(fields->cards, [&](const settings::StackCard& c) { return c.capture.id == id; });
    if (card == fields->cards.end()) return common::AppError::message(std::string(kCardClosed));
    // Copied, because the card may be closed or changed once the lock is released.
    capture = card->capture;
  }
  std::error_code error;
  // The error code overload does not throw; a failed query counts as a file that is not ready.
  if (capture->making_gif || !std::filesystem::is_regular_file(capture->path, error)) {
    return common::AppError::message(std::string(kFileNotReady));
  }
  const bool is_screenshot = capture->kind == settings::CaptureKind::Screenshot;
  auto checked = is_screenshot ? check_screenshot_path(screenshot_folder, capture->path)
                               : library::check_recording_path(library, capture->path);
  if (!checked) return checked.error();
  CaptureDrag drag{*checked, {}};
  std::optional<std::vector<std::uint8_t>> picture;
  if (is_screenshot) picture = drag_image_png(*checked);
  // A screenshot that cannot be decoded can still be dragged, with the icon.
  drag.image_png = picture ? *std::move(picture) : drag_icon_png();
  return drag;
}

}  // namespace vantorix::screenshots
