#include "platform/linux/x11_capture_stream.h"

#include "common/stoppable_wait.h"
#include "platform/linux/video_frame_converter.h"
#include "platform/thread_name.h"

#include <algorithm>
#include <utility>

namespace vantorix::platform::linux {

namespace {

using common::AppError;

// Frames waiting for the encoder; when it falls this far behind, new frames are dropped rather
// than memory growing without end.
constexpr std::size_t kQueuedPictures = 8;
// Longest wait for the first frame before start_capture() gives up.
constexpr std::chrono::seconds kFirstFrameTimeout{5};

}  // namespace

common::Result<std::unique_ptr<X11CaptureStream>, StreamError> X11CaptureStream::create(
    const X11StreamOptions& options, const ContentFilter& filter, const StreamSettings& settings) {
  if (settings.width == 0 || settings.height == 0 || settings.width > 16384 || settings.height > 16384) {
    return StreamError{StreamFailure::Stream, "an output of " + std::to_string(settings.width) + " × " +
                                                  std::to_string(settings.height) + " pixels is not supported"};
  }
  auto connection = X11Connection::open(options.display_name);
  if (!connection) return StreamError{StreamFailure::Stream, connection.error().display()};
  auto stream = std::make_unique<X11CaptureStream>(std::move(*connection), options, settings);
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
      frame_interval_(std::chrono::nanoseconds(1'000'000'000) /
                      std::max<std::uint32_t>(1, std::min(settings.max_frames_per_second,
                                                          options.frames_per_second_limit))),
      encoding_{.width = settings.width,
                .height = settings.height,
                .frames_per_second = std::max<std::uint32_t>(
                    1, std::min(settings.max_frames_per_second, options.frames_per_second_limit)),
                .preset = options.encoder_preset,
                .threads = options.encoder_threads},
      pictures_(kQueuedPictures) {}

X11CaptureStream::~X11CaptureStream() {
  if (capture_thread_.joinable()) {
    capture_thread_.request_stop();
    capture_thread_.join();
  }
  end_writing();
}

common::Result<void, StreamError> X11CaptureStream::add_recording_output(const std::filesystem::path& mp4_path) {
  if (has_output_) return StreamError{StreamFailure::AttachOutput, "the stream already records to a file"};
  auto writer = Mp4Writer::open(mp4_path, encoding_, 0);
  if (!writer) return writer.error();
  has_output_ = true;
  writer_thread_ = std::jthread([this, w = std::move(*writer)]() mutable { write_pictures(std::move(w)); });
  return {};
}

void X11CaptureStream::end_writing() {
  pictures_.close();
  if (writer_thread_.joinable()) writer_thread_.join();
}

common::Result<void> X11CaptureStream::remove_recording_output() {
  if (!has_output_) return AppError::message("the stream records to no file");
  end_writing();
  has_output_ = false;
  return {};
}

common::Result<void> X11CaptureStream::start_capture() {
  if (capture_thread_.joinable()) return AppError::message("the capture already runs");
  auto first_frame = std::make_shared<std::promise<common::Result<void>>>();
  auto outcome = first_frame->get_future();
  capture_thread_ = std::jthread([this, first_frame](std::stop_token stop) { capture_frames(stop, first_frame); });
  if (outcome.wait_for(kFirstFrameTimeout) != std::future_status::ready) {
    capture_thread_.request_stop();
    capture_thread_.join();
    return AppError::message("the X server sent no frame within 5 seconds");
  }
  auto started = outcome.get();
  if (!started) {
    capture_thread_.join();  // it ends by itself after a failed first frame
    return started;
  }
  is_capturing_ = true;
  return {};
}

common::Result<void> X11CaptureStream::stop_capture() {
  if (!capture_thread_.joinable()) return AppError::message("the capture does not run");
  capture_thread_.request_stop();
  capture_thread_.join();
  is_capturing_ = false;
  // The writer finishes the file on its own thread and reports it as an event.
  pictures_.close();
  return {};
}

bool X11CaptureStream::is_capturing() const { return is_capturing_; }

common::Result<void> X11CaptureStream::update_filter(const ContentFilter& filter) {
  auto source = X11FrameSource::create(connection_, filter, settings_.source_rect);
  if (!source) return source.error();
  *next_source_.lock_ignoring_poison() = std::move(*source);
  return {};
}

std::optional<RecordingEvent> X11CaptureStream::next_recording_event(MonotonicClock::time_point deadline) {
  return events_.pop_until(deadline);
}

std::optional<std::chrono::duration<double>> X11CaptureStream::recorded_duration() const {
  const double seconds = written_seconds_;
  if (seconds < 0) return std::nullopt;
  return std::chrono::duration<double>(seconds);
}

void X11CaptureStream::capture_frames(std::stop_token stop,
                                      std::shared_ptr<std::promise<common::Result<void>>> first_frame) {
  name_current_thread("screen-capture");
  VideoFrameConverter converter(settings_.width, settings_.height);
  auto next_frame_at = MonotonicClock::now();
  bool is_first = true;
  while (!stop.stop_requested()) {
    {
      auto next = next_source_.lock_ignoring_poison();
      if (next->has_value()) {
        source_ = std::move(**next);
        next->reset();
      }
    }

    const auto taken_at = MonotonicClock::now();
    auto frame = source_->grab(settings_.shows_cursor);
    common::Result<Frame> picture = frame ? converter.convert(*frame) : common::Result<Frame>(frame.error());
    if (is_first) {
      is_first = false;
      // A window that is not shown right now is no reason to refuse the start: it may come back.
      if (!picture && !source_->is_window()) {
        first_frame->set_value(picture.error());
        return;
      }
      first_frame->set_value(common::Result<void>());
    }
    // A missed frame (a window being remapped, a full queue) only makes the previous one last
    // longer in the file.
    if (picture && has_output_) pictures_.push(Picture{std::move(*picture), taken_at});

    next_frame_at += frame_interval_;
    const auto now = MonotonicClock::now();
    // After a stall, skip the frames that are already late instead of grabbing them in a burst.
    if (next_frame_at < now) next_frame_at = now + frame_interval_ - (now - next_frame_at) % frame_interval_;
    common::wait_until_stop_or(stop, next_frame_at);
  }
}

void X11CaptureStream::write_pictures(Mp4Writer writer) {
  name_current_thread("screen-encode");
  std::optional<MonotonicClock::time_point> time_zero;
  std::optional<std::string> failure;
  while (auto picture = pictures_.pop()) {
    if (failure) continue;  // drain what is queued; the file is lost
    if (!time_zero) {
      time_zero = picture->taken_at;
      events_.push(RecordingStarted{picture->taken_at});
    }
    auto written = writer.write_video(std::move(picture->frame), picture->taken_at - *time_zero);
    if (!written) {
      failure = written.error().display();
      continue;
    }
    written_seconds_ = writer.written_duration().count();
  }
  if (!failure) {
    auto finished = writer.finish();
    if (!finished) failure = finished.error().display();
  }
  if (failure) {
    events_.push(RecordingFailed{*failure});
  } else {
    events_.push(RecordingFinished{});
  }
}

}  // namespace vantorix::platform::linux
