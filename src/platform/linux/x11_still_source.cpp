#include "platform/linux/x11_still_source.h"

#include "platform/linux/bgra_image.h"

#include <utility>

namespace vantorix::platform::linux {

common::Result<std::unique_ptr<X11StillSource>> X11StillSource::open(const std::string& display_name,
                                                                     const ContentFilter& filter,
                                                                     const StillSettings& settings) {
  if (settings.width == 0 || settings.height == 0) return common::AppError::message("the image would be empty");
  auto connection = X11Connection::open(display_name);
  if (!connection) return connection.error();
  std::unique_ptr<X11StillSource> source(
      new X11StillSource(std::make_unique<X11Connection>(*std::move(connection)), settings));
  auto frames = X11FrameSource::create(*source->connection_, filter, settings.source_rect);
  if (!frames) return frames.error();
  source->frames_.emplace(*std::move(frames));
  return source;
}

common::Result<Image> X11StillSource::capture_still() {
  auto frame = frames_->grab({.has_cursor = settings_.shows_cursor, .has_click_marks = false});
  if (!frame) return frame.error();
  return to_rgba_image(*frame, settings_.width, settings_.height);
}

}  // namespace vantorix::platform::linux
