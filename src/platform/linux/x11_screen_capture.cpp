#include "platform/linux/x11_screen_capture.h"

#include "platform/linux/bgra_image.h"
#include "platform/linux/media_probe.h"
#include "platform/linux/x11_display_frames.h"
#include "platform/linux/x11_display_layout.h"
#include "platform/linux/x11_frame_source.h"
#include "platform/linux/x11_still_source.h"
#include "platform/linux/x11_window_list.h"

extern "C" {
#include <libavutil/log.h>
}

#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>

namespace vantorix::platform::linux {

namespace {

using common::AppError;
using common::Result;

bool window_exists(const X11Connection& connection, std::uint32_t window_id) {
  xcb_connection_t* c = connection.get();
  return reply(xcb_get_geometry_reply, c, xcb_get_geometry(c, window_id)) != nullptr;
}

}  // namespace

X11ScreenCapture::X11ScreenCapture(X11StreamOptions options) : options_(std::move(options)) {
  // FFmpeg's default level prints the encoder's banner on every recording; errors still show.
  av_log_set_level(AV_LOG_ERROR);
}

DisplayLayout X11ScreenCapture::display_layout() {
  auto connection = X11Connection::open(options_.display_name);
  if (!connection) return {};
  return read_display_layout(*connection);
}

Result<ShareableContent> X11ScreenCapture::shareable_content() {
  auto connection = X11Connection::open(options_.display_name);
  if (!connection) return connection.error();
  ShareableContent content{
      .displays = read_display_layout(*connection).displays, .windows = read_windows(*connection), .applications = {}};
  content.applications = applications_of(content.windows);
  if (!connection->is_alive()) return AppError::message("the X server closed the connection");
  return content;
}

Result<ContentFilter> X11ScreenCapture::display_filter(const DisplayContent& content) {
  auto connection = X11Connection::open(options_.display_name);
  if (!connection) return connection.error();
  const auto displays = read_display_layout(*connection).displays;
  auto display =
      std::find_if(displays.begin(), displays.end(), [&](const DisplayInfo& d) { return d.id == content.display_id; });
  if (display == displays.end()) {
    return AppError::message("display " + std::to_string(content.display_id) + " is not connected");
  }
  return ContentFilter{content, display->pixel_scale};
}

Result<ContentFilter> X11ScreenCapture::window_filter(const WindowContent& content) {
  auto connection = X11Connection::open(options_.display_name);
  if (!connection) return connection.error();
  if (!connection->has_composite()) return AppError::message("the X server has no Composite extension");
  if (!window_exists(*connection, content.window_id)) {
    return AppError::message("window " + std::to_string(content.window_id) + " is gone");
  }
  return ContentFilter{content, 1.0};
}

Result<std::unique_ptr<CaptureStream>, StreamError> X11ScreenCapture::create_stream(const ContentFilter& filter,
                                                                                    const StreamSettings& settings) {
  auto stream = X11CaptureStream::create(options_, filter, settings);
  if (!stream) return stream.error();
  return std::unique_ptr<CaptureStream>(std::move(*stream));
}

Result<Image> X11ScreenCapture::capture_image(const ContentFilter& filter, const StillSettings& settings) {
  if (settings.width == 0 || settings.height == 0) return AppError::message("the image would be empty");
  auto connection = X11Connection::open(options_.display_name);
  if (!connection) return connection.error();
  auto source = X11FrameSource::create(*connection, filter, settings.source_rect);
  if (!source) return source.error();
  auto frame = source->grab({.has_cursor = settings.shows_cursor, .has_click_marks = false});
  if (!frame) return frame.error();
  return to_rgba_image(*frame, settings.width, settings.height);
}

Result<std::unique_ptr<StillSource>> X11ScreenCapture::prepare_still_source(const ContentFilter& filter,
                                                                            const StillSettings& settings) {
  auto source = X11StillSource::open(options_.display_name, filter, settings);
  if (!source) return source.error();
  return std::unique_ptr<StillSource>(std::move(*source));
}

Result<std::unique_ptr<DisplayFrameStream>> X11ScreenCapture::create_frame_stream(const ContentFilter& filter,
                                                                                  std::uint32_t max_frames_per_second) {
  auto frames = X11DisplayFrames::start(options_.display_name, filter, max_frames_per_second);
  if (!frames) return frames.error();
  return std::unique_ptr<DisplayFrameStream>(std::move(*frames));
}

std::optional<std::chrono::duration<double>> X11ScreenCapture::media_duration(const std::filesystem::path& file) {
  return probe_media_duration(file);
}

// X11 has no capture permission: whoever may talk to the server may read the screen.
bool X11ScreenCapture::has_capture_access() {
  auto connection = X11Connection::open(options_.display_name);
  if (!connection) return false;
  X11FrameGrabber grabber(*connection);
  return grabber.grab(connection->root(), 0, 0, 1, 1).has_value();
}

bool X11ScreenCapture::request_capture_access() { return has_capture_access(); }

std::int32_t X11ScreenCapture::own_process_id() const { return static_cast<std::int32_t>(getpid()); }

}  // namespace vantorix::platform::linux
