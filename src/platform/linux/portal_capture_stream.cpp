#include "platform/linux/portal_capture_stream.h"

#include "common/stoppable_wait.h"
#include "platform/linux/stream_pixels.h"
#include "platform/linux/video_frame_converter.h"
#include "platform/thread_name.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace vantorix::platform::linux {

namespace {

using common::AppError;

// Longest wait for the portal's first picture before start_capture() gives up.
constexpr std::chrono::seconds kFirstFrameTimeout{5};

// Whether `content` shows the display or window a stream of `shown` shares, whatever it leaves out.
bool shows_same_source(const ContentFilter::Content& content, const ContentFilter::Content& shown) {
  if (content.index() != shown.index()) return false;
  if (const auto* display = std::get_if<DisplayContent>(&content)) {
    return display->display_id == std::get<DisplayContent>(shown).display_id;
  }
  return content == shown;
}

}  // namespace

std::uint32_t portal_frame_rate(const StreamSettings& settings, const PortalStreamOptions& options) {
  return std::max<std::uint32_t>(1, std::min(settings.max_frames_per_second, options.frames_per_second_limit));
}

common::Result<std::unique_ptr<PortalCaptureStream>, StreamError> PortalCaptureStream::create(
    std::unique_ptr<PortalScreenFrames> frames, const ContentFilter::Content& shown, const StreamSettings& settings,
    const PortalStreamOptions& options) {
  auto stream = std::make_unique<PortalCaptureStream>(std::move(frames), shown, settings, options);
  auto sound = stream->pipeline_.open_sound(settings, options.sound);
  if (!sound) return sound.error();
  return stream;
}

PortalCaptureStream::PortalCaptureStream(std::unique_ptr<PortalScreenFrames> frames, ContentFilter::Content shown,
                                         const StreamSettings& settings, const PortalStreamOptions& options)
    : frames_(std::move(frames)),
      shown_(std::move(shown)),
      settings_(settings),
      frame_interval_(std::chrono::nanoseconds(1'000'000'000) / portal_frame_rate(settings, options)),
      pipeline_(VideoEncoding{.width = settings.width,
                              .height = settings.height,
                              .frames_per_second = portal_frame_rate(settings, options),
                              .preset = options.encoder_preset,
                              .threads = options.encoder_threads}) {}

common::Result<void, StreamError> PortalCaptureStream::add_recording_output(const std::filesystem::path& mp4_path) {
  return pipeline_.add_output(mp4_path);
}

common::Result<void> PortalCaptureStream::remove_recording_output() { return pipeline_.remove_output(); }

common::Result<void> PortalCaptureStream::start_capture() {
  // The capture thread answers within the first frame's timeout; the margin only guards a stuck one.
  auto started = start_capture_thread(
      capture_thread_, pipeline_, [this](std::stop_token stop, FirstFrame first) { capture_frames(stop, first); },
      kFirstFrameTimeout + std::chrono::seconds(2), "the desktop's screen sharing sent no picture within 5 seconds");
  if (started) is_capturing_ = true;
  return started;
}

common::Result<void> PortalCaptureStream::stop_capture() {
  auto stopped = stop_capture_thread(capture_thread_, pipeline_);
  if (stopped) is_capturing_ = false;
  return stopped;
}

common::Result<MonotonicClock::time_point> PortalCaptureStream::update_filter(const ContentFilter& filter,
                                                                              MonotonicClock::time_point deadline) {
  const auto* display = std::get_if<DisplayContent>(&filter.content);
  const bool holds_picture = display != nullptr && display->leaves_out_every_application;
  if (!holds_picture && !shows_same_source(filter.content, shown_)) {
    return AppError::message(
        "on Wayland a recording shows only what was chosen in the desktop's screen-sharing dialog");
  }
  return hand_to_capture_thread(capture_thread_, content_change_,
                                ContentChange{.holds_picture = holds_picture, .taken_at = nullptr}, deadline);
}

std::optional<RecordingEvent> PortalCaptureStream::next_recording_event(MonotonicClock::time_point deadline) {
  return pipeline_.next_event(deadline);
}

std::optional<std::chrono::duration<double>> PortalCaptureStream::recorded_duration() const {
  return pipeline_.recorded_duration();
}

void PortalCaptureStream::capture_frames(std::stop_token stop, FirstFrame first_frame) {
  name_current_thread("screen-capture");
  auto first = frames_->wait_after(0, MonotonicClock::now() + kFirstFrameTimeout);
  if (!first) {
    const auto ended = frames_->end_reason();
    first_frame->set_value(
        AppError::message(ended ? *ended : "the desktop's screen sharing sent no picture within 5 seconds"));
    return;
  }
  first_frame->set_value(common::Result<void>());
  VideoFrameConverter converter(settings_.width, settings_.height);
  std::uint64_t shown = 0;
  bool has_said_end = false;
  bool needs_key_frame = false;
  bool holds_picture = false;
  const bool shows_window = std::holds_alternative<WindowContent>(shown_);
  std::vector<std::uint8_t> canvas;
  // After a held stretch the screen is shown as it is now, not the pictures kept from meanwhile.
  bool shows_newest = false;
  auto next_frame_at = MonotonicClock::now();
  while (!stop.stop_requested()) {
    const auto taken_at = next_frame_at;
    if (auto change = std::exchange(*content_change_.lock_ignoring_poison(), std::nullopt)) {
      change->taken_at->set_value(taken_at);
      needs_key_frame = true;
      shows_newest = holds_picture && !change->holds_picture;
      holds_picture = change->holds_picture;
    }
    if (const auto ended = frames_->end_reason()) {
      // What was recorded stays: the file is finished when the capture stops.
      if (!has_said_end) std::fprintf(stderr, "[capture] %s: the recording keeps what came before\n", ended->c_str());
      has_said_end = true;
      common::wait_until_stop_or(stop, MonotonicClock::now() + frame_interval_);
      continue;
    }
    // The next picture not yet shown, not the newest: two pictures that arrive within one frame
    // interval each get a frame, a few milliseconds late, instead of the first being lost.
    std::optional<PortalScreenFrames::Numbered> next;
    if (!holds_picture) next = std::exchange(shows_newest, false) ? frames_->newest() : frames_->next_after(shown);
    common::Result<Frame> picture = AppError::message("no picture yet");
    if (next && next->number != shown) {
      const BgraFrame taken = bgrx_frame_of(*next->sample.picture);
      // A window, chosen once the output's size was set, keeps its shape in it.
      picture = converter.convert(
          shows_window
              ? letterboxed(taken, letterbox(taken.width, taken.height, settings_.width, settings_.height), canvas)
              : taken);
      shown = next->number;
    } else if (shown != 0) {
      picture = converter.convert(FrameChanges{std::vector<BgraPart>{}});  // the same picture again
    }
    if (picture) (*picture)->pict_type = needs_key_frame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    if (picture && pipeline_.push_picture(std::move(*picture), taken_at)) needs_key_frame = false;

    next_frame_at += frame_interval_;
    const auto now = MonotonicClock::now();
    // As on X11: a frame due less than an interval ago is taken at once; after a longer stall the
    // missed frames are skipped.
    if (next_frame_at < now) next_frame_at += (now - next_frame_at) / frame_interval_ * frame_interval_;
    common::wait_until_stop_or(stop, next_frame_at);
  }
}

}  // namespace vantorix::platform::linux
