/*
 * Offers a Wayland desktop's screen as recordings, stills and live frames, all fed by portal
 * screen-cast sessions. A request's display is first looked up in the compositor's current layout;
 * then open_frames() starts a session with the stored token and wraps it in the frame source that
 * the returned object owns. A window takes its own path without the token, since the person picks
 * it in the portal's dialog. Stills alone can fall back to portal screenshots where no screen cast
 * is available. Starts that use the token share one lock.
 */
#include "platform/linux/portal_screen_capture.h"

#include "platform/linux/media_probe.h"
#include "platform/linux/portal_permission.h"
#include "platform/linux/portal_screenshot.h"
#include "platform/linux/portal_stills.h"
#include "platform/linux/wayland_display_layout.h"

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

constexpr std::uint32_t kLargestSide = 16384;
// Pictures kept for latest_before(): inputs are heard a frame or two after the screen showed them.
constexpr std::size_t kKeptDisplayPictures = 4;
constexpr std::uint32_t kStillFramesPerSecond = 30;
// A compositor's frames come unevenly: a recording asks the portal for twice its own rate (a stream
// held to the recording's rate drops the frames that come sooner than its interval), and may take
// a few of them a little late.
constexpr std::uint32_t kRecordingStreamRateFactor = 2;
constexpr std::size_t kRecordingBacklog = 3;

// Nothing is returned both for content that is not a display and for a display that is gone;
// not_connected() tells the two apart for the message. The result is a copy, so it stays valid
// after the layout is moved or destroyed.
std::optional<DisplayInfo> display_in(const DisplayLayout& layout, const ContentFilter& filter) {
  const auto* content = std::get_if<DisplayContent>(&filter.content);
  if (content == nullptr) return std::nullopt;
  auto display = std::find_if(layout.displays.begin(), layout.displays.end(),
                              [&](const DisplayInfo& d) { return d.id == content->display_id; });
  if (display == layout.displays.end()) return std::nullopt;
  return *display;
}

// The layout is read anew at each call, so a display unplugged since the filter was made is
// noticed.
std::optional<DisplayInfo> display_of(const ContentFilter& filter) {
  return display_in(read_wayland_display_layout(), filter);
}

// The main display of a layout with at least one display, else its first.
const DisplayInfo& main_display(const DisplayLayout& layout) {
  // front() on an empty list is undefined, so callers must check that the layout has a display
  // first.
  auto main = std::find_if(layout.displays.begin(), layout.displays.end(),
                           [&](const DisplayInfo& d) { return d.id == layout.main_display_id; });
  return main == layout.displays.end() ? layout.displays.front() : *main;
}

AppError not_connected(const ContentFilter& filter) {
  // The window case has to come first: std::get<DisplayContent> below throws when the filter holds
  // a window.
  if (std::holds_alternative<WindowContent>(filter.content)) return AppError::message(std::string(kNoWaylandWindows));
  return AppError::message("display " + std::to_string(std::get<DisplayContent>(filter.content).display_id) +
                           " is not connected");
}

}  // namespace

// FFmpeg's log level is one setting for the whole process, so this also affects FFmpeg code used
// outside this class.
PortalScreenCapture::PortalScreenCapture(std::filesystem::path token_file, std::shared_ptr<PortalPointer> pointer,
                                         PortalStreamOptions options)
    : token_(std::move(token_file)), pointer_(std::move(pointer)), options_(std::move(options)) {
  // FFmpeg's default level prints the encoder's banner on every recording; errors still show.
  av_log_set_level(AV_LOG_ERROR);
}

DisplayLayout PortalScreenCapture::display_layout() { return read_wayland_display_layout(); }

Result<ShareableContent> PortalScreenCapture::shareable_content() {
  DisplayLayout layout = read_wayland_display_layout();
  if (layout.displays.empty()) {
    return AppError::message("the Wayland compositor could not be reached or has no display");
  }
  // Wayland lists no other client's windows: where the portal can share one, a single entry stands
  // for the window the person picks in its chooser, as large as the main display.
  const auto offered = offered_source_types();
  // Two cases end here with different reasons in the text: the portal could not say what it
  // offers, or it answered without the window bit. Displays are still listed in both.
  if (!offered || (*offered & kSourceWindow) == 0) {
    const std::string why = offered ? std::string(kNoWindowSharing) : offered.error().description;
    return ShareableContent{
        .displays = std::move(layout.displays),
        .windows = {},
        .applications = {},
        .windows_refusal = "Wayland lets no application list other applications' windows, and " + why +
                           "; record a display or an area of it instead"};
  }
  // This refers into layout.displays, so the chooser entry copies its size before that list is
  // moved into the result.
  const DisplayInfo& main = main_display(layout);
  const WindowInfo chooser{.id = kWindowChosenAtStart,
                           .title = std::string(kWindowChooserTitle),
                           .frame = {0, 0, main.bounds.width, main.bounds.height},
                           .is_on_screen = true,
                           .layer = 0,
                           .owner = ApplicationInfo{.process_id = 0, .name = std::string(kWindowChooserName)}};
  return ShareableContent{
      .displays = std::move(layout.displays), .windows = {chooser}, .applications = {}, .windows_refusal = {}};
}

Result<ContentFilter> PortalScreenCapture::display_filter(const DisplayContent& content) {
  // The scale of 1.0 only fills the filter for the lookup; the one returned carries the display's
  // own scale.
  const ContentFilter filter{content, 1.0};
  const auto display = display_of(filter);
  if (!display) return not_connected(filter);
  return ContentFilter{content, display->pixel_scale};
}

Result<ContentFilter> PortalScreenCapture::window_filter(const WindowContent& content) {
  if (content.window_id != kWindowChosenAtStart) return AppError::message(std::string(kNoWaylandWindows));
  const DisplayLayout layout = read_wayland_display_layout();
  if (layout.displays.empty()) {
    return AppError::message("the Wayland compositor could not be reached or has no display");
  }
  // Which window will be picked is not known yet, so the scale is the main display's, matching the
  // size shareable_content() gives the chooser entry.
  return ContentFilter{content, main_display(layout).pixel_scale};
}

Result<std::unique_ptr<PortalScreenFrames>, PortalError> PortalScreenCapture::open_frames(
    const DisplayInfo& display, PortalScreenFrames::Options options, bool shows_cursor) {
  // The lock covers loading the token, starting the session and storing the next token, so two
  // starts cannot both use the old token or overwrite each other's new one. It is released before
  // the frames are opened.
  auto session = [&] {
    std::lock_guard starting(starting_);
    return start_display_cast(token_, shows_cursor);
  }();
  if (!session) return session.error();
  // The cursor is drawn here only when it comes as metadata. In the embedded mode the compositor
  // has already put it in the picture, and drawing it again would show it twice.
  options.draws_cursor = shows_cursor && (*session)->cursor_mode() == kCursorMetadata;
  options.display_bounds = display.bounds;
  auto frames = PortalScreenFrames::open(std::move(*session), options, pointer_);
  // Reported as Failed, not Unavailable, so a session that started but gave no stream does not
  // send the still methods to the screenshot fallback.
  if (!frames) return PortalError{PortalFailure::Failed, frames.error().display()};
  return std::move(*frames);
}

Result<std::unique_ptr<PortalScreenFrames>, PortalError> PortalScreenCapture::open_chosen_window_frames(
    PortalScreenFrames::Options options, bool shows_cursor) {
  // Not kept: the token is the display's, and a window is chosen anew for each recording.
  auto session = ScreenCastSession::start({.source_types = kSourceWindow, .shows_cursor = shows_cursor});
  if (!session) return session.error();
  options.draws_cursor = shows_cursor && (*session)->cursor_mode() == kCursorMetadata;
  // The cursor's place within a window is not its place on the desktop: the pointer is not told.
  auto frames = PortalScreenFrames::open(std::move(*session), options, nullptr);
  if (!frames) return PortalError{PortalFailure::Failed, frames.error().display()};
  return std::move(*frames);
}

Result<std::unique_ptr<CaptureStream>, StreamError> PortalScreenCapture::create_stream(const ContentFilter& filter,
                                                                                       const StreamSettings& settings) {
  // Both sides may be 1 to 16384 pixels; 0 and 16385 are refused before the portal is asked for
  // anything.
  if (settings.width == 0 || settings.height == 0 || settings.width > kLargestSide || settings.height > kLargestSide) {
    return StreamError{StreamFailure::Stream, "an output of " + std::to_string(settings.width) + " × " +
                                                  std::to_string(settings.height) + " pixels is not supported"};
  }
  // With 60 frames a second in the settings and a limit of 30, the recording runs at 30 and the
  // portal is asked for 60.
  const PortalScreenFrames::Options options{
      .source_rect = settings.source_rect,
      .max_frames_per_second = kRecordingStreamRateFactor * portal_frame_rate(settings, options_),
      .kept_pictures = kRecordingBacklog};
  // The error is only a starting value, as each branch below either assigns frames or returns.
  Result<std::unique_ptr<PortalScreenFrames>, PortalError> frames = PortalError{};
  if (std::holds_alternative<WindowContent>(filter.content)) {
    if (std::get<WindowContent>(filter.content).window_id != kWindowChosenAtStart) {
      return StreamError{StreamFailure::Stream, std::string(kNoWaylandWindows)};
    }
    // The source rectangle is not passed on, so a window is never cropped to an area given in the
    // settings.
    frames = open_chosen_window_frames({.max_frames_per_second = options.max_frames_per_second,
                                        .kept_pictures = options.kept_pictures},
                                       settings.shows_cursor);
  } else {
    const auto display = display_of(filter);
    if (!display) return StreamError{StreamFailure::Stream, not_connected(filter).display()};
    frames = open_frames(*display, options, settings.shows_cursor);
  }
  if (!frames) return StreamError{StreamFailure::Stream, frames.error().description};
  // The content goes along because update_filter() later compares new filters with it. Sound is
  // opened in here, so a microphone that fails is reported only after the portal session has
  // started.
  auto stream = PortalCaptureStream::create(std::move(*frames), filter.content, settings, options_);
  if (!stream) return stream.error();
  return std::unique_ptr<CaptureStream>(std::move(*stream));
}

Result<Image> PortalScreenCapture::capture_image(const ContentFilter& filter, const StillSettings& settings) {
  if (settings.width == 0 || settings.height == 0) return AppError::message("the image would be empty");
  // One reading of the layout serves both the display lookup and the cut from the desktop
  // screenshot, so the two agree.
  const DisplayLayout layout = read_wayland_display_layout();
  const auto display = display_in(layout, filter);
  if (!display) return not_connected(filter);
  auto frames =
      open_frames(*display, {.source_rect = settings.source_rect, .max_frames_per_second = kStillFramesPerSecond},
                  settings.shows_cursor);
  // The frames belong to this call and are released when it returns, after the one still is made.
  if (frames) return first_still(**frames, settings.width, settings.height);
  // Only Unavailable goes on to a screenshot. After Declined, a screenshot would get round the
  // person's refusal.
  if (frames.error().failure != PortalFailure::Unavailable) return AppError::message(frames.error().description);
  // No screen stream here: the portal may still take screenshots.
  auto desktop = take_portal_screenshot();
  // The message is the screen cast's error, not the screenshot's, as the screen cast was what was
  // tried first.
  if (!desktop) return AppError::message(frames.error().description);
  return display_part(*desktop, layout, *display, settings);
}

Result<std::unique_ptr<StillSource>> PortalScreenCapture::prepare_still_source(const ContentFilter& filter,
                                                                               const StillSettings& settings) {
  if (settings.width == 0 || settings.height == 0) return AppError::message("the image would be empty");
  DisplayLayout layout = read_wayland_display_layout();
  const auto display = display_in(layout, filter);
  if (!display) return not_connected(filter);
  auto frames =
      open_frames(*display, {.source_rect = settings.source_rect, .max_frames_per_second = kStillFramesPerSecond},
                  settings.shows_cursor);
  if (frames) {
    // Unlike capture_image(), this hands the open frames to the source, so later stills need no
    // new session.
    return std::unique_ptr<StillSource>(
        std::make_unique<PortalStillSource>(std::move(*frames), settings.width, settings.height));
  }
  if (frames.error().failure != PortalFailure::Unavailable) return AppError::message(frames.error().description);
  // No screen stream here: each still is a portal screenshot, if the portal takes them.
  auto desktop = take_portal_screenshot();
  // This screenshot only proves that the portal takes them; its picture is dropped, and a refusal
  // shows now instead of at the first still.
  if (!desktop) return AppError::message(frames.error().description);
  // The layout can be moved although the display was found in it, because display_in() returned a
  // copy.
  return std::unique_ptr<StillSource>(std::make_unique<PortalScreenshotStills>(std::move(layout), *display, settings));
}

Result<std::unique_ptr<DisplayFrameStream>> PortalScreenCapture::create_frame_stream(
    const ContentFilter& filter, std::uint32_t max_frames_per_second) {
  const auto display = display_of(filter);
  if (!display) return not_connected(filter);
  // A rate of 0 is raised to 1. The cursor is not drawn, but open_frames() still passes the
  // pointer on to the frame source.
  auto frames = open_frames(*display,
                            {.max_frames_per_second = std::max<std::uint32_t>(1, max_frames_per_second),
                             .kept_pictures = kKeptDisplayPictures},
                            false);
  if (!frames) return AppError::message(frames.error().description);
  return std::unique_ptr<DisplayFrameStream>(std::make_unique<PortalDisplayFrames>(std::move(*frames)));
}

std::optional<std::chrono::duration<double>> PortalScreenCapture::media_duration(const std::filesystem::path& file) {
  return probe_media_duration(file);
}

// Judged by the file alone, without asking the portal: true means that a usable token is stored,
// not that the portal will still honour it.
bool PortalScreenCapture::has_capture_access() { return token_.load().has_value(); }

bool PortalScreenCapture::request_capture_access() {
  std::lock_guard starting(starting_);
  // The session is wanted only for its side effect, the token that start_display_cast() stores,
  // and it is released on return. If the portal gives no token, this can return true while
  // has_capture_access() stays false.
  auto session = start_display_cast(token_, false);
  if (!session) std::fprintf(stderr, "[capture] %s\n", session.error().description.c_str());
  return session.has_value();
}

std::int32_t PortalScreenCapture::own_process_id() const { return static_cast<std::int32_t>(getpid()); }

}  // namespace vantorix::platform::linux
