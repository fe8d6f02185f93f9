#include "screenshots/scroll/scroll_capture_state.h"

#include "screenshots/files/new_screenshot.h"

#include <string>
#include <utility>

namespace vantorix::screenshots {

std::optional<ActiveScrollCapture> take_scroll_capture_session(common::Guarded<ScrollCaptureState>& state) {
  auto locked = state.lock();
  if (locked.is_poisoned()) return std::nullopt;
  return std::exchange(locked->active, std::nullopt);
}

bool has_scroll_capture(common::Guarded<ScrollCaptureState>& state) {
  auto locked = state.lock();
  return !locked.is_poisoned() && locked->active.has_value();
}

common::Result<SavedScreenshot> save_stitched_image(const std::filesystem::path& folder, std::string_view wished_name,
                                                    std::optional<StitchState> stitched) {
  if (!stitched || stitched->canvas_rows() == 0) return common::AppError::message(std::string(kNothingCaptured));
  const auto rows = static_cast<std::uint32_t>(stitched->canvas_rows());
  // The canvas is handed to the image whole (no copy of up to 360 MiB); a partial last row goes.
  stitched->canvas.resize(std::size_t{stitched->width} * 4 * rows);
  const platform::Image image{.width = stitched->width, .height = rows, .rgba = std::move(stitched->canvas)};
  // The other buffers are no longer needed while the picture is written.
  stitched.reset();
  return write_new_screenshot(folder, wished_name, image);
}

}  // namespace vantorix::screenshots
