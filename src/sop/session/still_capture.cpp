#include "sop/session/still_capture.h"

#include "recording/source_resolution.h"

namespace vantorix::sop {

common::Result<PreparedStill> prepare_still_capture(platform::ScreenCapture& capture, platform::Pointer& pointer,
                                                    const settings::CaptureSource& source) {
  auto resolved = recording::resolve_capture_source(capture, pointer, source, std::nullopt, false);
  if (!resolved) return resolved.error();
  platform::StillSettings settings;
  settings.width = resolved->pixel_width;
  settings.height = resolved->pixel_height;
  settings.source_rect = resolved->source_rect;
  settings.shows_cursor = false;
  return PreparedStill{resolved->filter, settings};
}

common::Result<platform::Image> capture_still_rgba(platform::ScreenCapture& capture, const PreparedStill& still) {
  auto image = capture.capture_image(still.filter, still.settings);
  if (!image) return common::AppError::message("The screenshot failed: " + image.error().display());
  return image;
}

}  // namespace vantorix::sop
