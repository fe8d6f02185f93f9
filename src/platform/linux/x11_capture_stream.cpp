#include "platform/linux/x11_capture_stream.h"

#include "common/stoppable_wait.h"
#include "platform/linux/video_frame_converter.h"
#include "platform/thread_name.h"

#include <algorithm>
#include <utility>

namespace vantorix::platform::linux {

namespace {

using common::AppError;

// Longest wait for the first frame before start_capture() gives up.
constexpr std::chrono::seconds kFirstFrameTimeout{5};
constexpr std::uint32_t kLargestSide = 16384;

std::uint32_t frame_rate(const StreamSettings& settings, const X11StreamOptions& options) {
  return std::max<std::uint32_t>(1, std::min(settings.max_frames_per_second, options.frames_per_second_limit));
}

}  // namespace

common::Result<std::unique_ptr<X11CaptureStream>, StreamError> X11CaptureStream::create(
    const X11StreamOptions& options, const ContentFilter& filter, const StreamSettings& settings) {
  if (settings.width == 0 || settings.height == 0 || settings.width > kLargestSide || settings.height > kLargestSide) {
    return StreamError{StreamFailure::Stream, "an output of " + std::to_string(settings.width) + " × " +
                                                  std::to_string(settings.height) + " pixels is not supported"};
  }
  auto connection = X11Connection::open(options.display_name);
  if (!connection) return StreamError{StreamFailure::Stream, connection.error().display()};
  auto stream = std::make_unique<X11CaptureStream>(std::move(*connection), options, settings);
  auto audio = stream->pipeline_.open_sound(
      settings, {.pulse_server = options.pulse_server, .system_sound_source = options.system_sound_source});
  if (!audio) return audio.error();
  // The source refers to the stream's own connection, which stays where it is from here on.
  auto source = X11FrameSource::create(stream->connection_, filter, settings.source_rect);
  if (!source) return StreamError{StreamFailure::Stream, source.error().display()};
  stream->source_ = std::move(*source);
  return stream;
}

X11CaptureStream::X11CaptureStream(X11Connection connection, const X11StreamOptions& options,
                                   const StreamSettings& settings)
    : connection_(std::move(connection)),
      settings_(settings),
      frame_interval_(std::chrono::nanoseconds(1'000'000'000) / frame_rate(settings, options)),
      pipeline_(VideoEncoding{.width = settings.width,
                              .height = settings.height,
                              .frames_per_second = frame_rate(settings, options),
                              .preset = options.encoder_preset,
                              .threads = options.encoder_threads}) {}

common::Result<void, StreamError> X11CaptureStream::add_recording_output(const std::filesystem::path& mp4_path) {
  return pipeline_.add_output(mp4_path);
}

common::Result<void> X11CaptureStream::remove_recording_output() { return pipeline_.remove_output(); }

common::Result<void> X11CaptureStream::start_capture() {
  auto started = start_capture_thread(
      capture_thread_, pipeline_, [this](std::stop_token stop, FirstFrame first) { capture_frames(stop, first); },
      kFirstFrameTimeout, "the X server sent no frame within 5 seconds");
  if (started) is_capturing_ = true;
  return started;
}

common::Result<void> X11CaptureStream::stop_capture() {
  auto stopped = stop_capture_thread(capture_thread_, pipeline_);
  if (stopped) is_capturing_ = false;
  return stopped;
}

bool X11CaptureStream::is_capturing() const { return is_capturing_; }

common::Result<MonotonicClock::time_point> X11CaptureStream::update_filter(const ContentFilter& filter,
                                                                           MonotonicClock::time_point deadline) {
  auto source = X11FrameSource::create(connection_, filter, settings_.source_rect);
  if (!source) return source.error();
  return hand_to_capture_thread(capture_thread_, next_source_, NextSource{std::move(*source), nullptr}, deadline);
}

std::optional<RecordingEvent> X11CaptureStream::next_recording_event(MonotonicClock::time_point deadline) {
  return pipeline_.next_event(deadline);
}

std::optional<std::chrono::duration<double>> X11CaptureStream::recorded_duration() const {
  return pipeline_.recorded_duration();
}

void X11CaptureStream::capture_frames(std::stop_token stop, FirstFrame first_frame) {
  name_current_thread("screen-capture");
  VideoFrameConverter converter(settings_.width, settings_.height);
  const Overlays overlays{.has_cursor = settings_.shows_cursor, .has_click_marks = settings_.shows_clicks == true};
  auto next_frame_at = MonotonicClock::now();
  bool is_first = true;
  // The first picture of a new content starts a new group of pictures, where the file can be cut.
  bool needs_key_frame = false;
  while (!stop.stop_requested()) {
    std::shared_ptr<std::promise<MonotonicClock::time_point>> changed;
    {
      auto next = next_source_.lock_ignoring_poison();
      if (next->has_value()) {
        source_ = std::move((*next)->source);
        changed = std::move((*next)->taken_at);
        next->reset();
      }
    }
    // A picture is stamped with the instant it was due, not the one it was grabbed at: the stamps
    // then keep whole frame intervals apart, where a grab that came late followed by one on time
    // would put two pictures closer than the frame rate and players that go by it out of step.
    const auto taken_at = next_frame_at;
    if (changed) {
      changed->set_value(taken_at);
      needs_key_frame = true;
    }
    common::Result<Frame> picture = next_picture(converter, overlays);
    if (picture) (*picture)->pict_type = needs_key_frame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    if (is_first) {
      is_first = false;
      // A window that is not shown right now is no reason to refuse the start: it may come back.
      if (!picture && !source_->is_window()) {
        first_frame->set_value(picture.error());
        return;
      }
      first_frame->set_value(common::Result<void>());
    }
    // A missed frame (a window being remapped, an encoder too far behind) only makes the
    // previous one last longer in the file.
    if (picture && pipeline_.push_picture(std::move(*picture), taken_at)) needs_key_frame = false;

    next_frame_at += frame_interval_;
    const auto now = MonotonicClock::now();
    // A frame due less than a frame interval ago is grabbed at once and stamped with its due
    // instant: on a busy machine the scheduler's delays of a few milliseconds would otherwise
    // cost a frame each time. After a stall of a whole interval or more, the frames missed are
    // skipped instead of being grabbed in a burst of the same picture.
    if (next_frame_at < now) next_frame_at += (now - next_frame_at) / frame_interval_ * frame_interval_;
    common::wait_until_stop_or(stop, next_frame_at);
  }
}

// Only what changed is grabbed and converted when the pictures have the frames' own size; frames
// to be scaled are grabbed whole.
common::Result<Frame> X11CaptureStream::next_picture(VideoFrameConverter& converter, const Overlays& overlays) {
  if (source_->has_frame_size(settings_.width, settings_.height)) {
    auto changes = source_->grab_changes(overlays);
    if (!changes) return changes.error();
    return converter.convert(*changes);
  }
  auto frame = source_->grab(overlays);
  if (!frame) return frame.error();
  return converter.convert(*frame);
}

}  // namespace vantorix::platform::linux
