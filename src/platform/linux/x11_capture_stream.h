#pragma once

#include "common/guarded.h"
#include "platform/linux/capture_thread.h"
#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/recording_pipeline.h"
#include "platform/linux/video_frame_converter.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_frame_source.h"
#include "platform/screen_capture.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace vantorix::platform::linux {

// What the Linux streams do beyond what their settings say.
struct X11StreamOptions {
  std::string display_name{};  // empty: $DISPLAY
  std::string pulse_server{};  // empty: the session's PulseAudio server
  // The PulseAudio source of the system's sound: what the default output plays.
  std::string system_sound_source = "@DEFAULT_MONITOR@";
  // Every frame is encoded, changed or not, and the parts that changed are grabbed afresh;
  // this caps the rate below what the stream settings allow.
  std::uint32_t frames_per_second_limit = 30;
  std::string encoder_preset = "veryfast";
  int encoder_threads = recording_encoder_threads();  // 0: as many as the encoder likes
};

// A stream on X11: the thread "screen-capture" grabs frames at a steady rate and turns them into
// the encoder's pictures, which the recording pipeline encodes with the sound into the MP4 file.
// All threads are owned by the stream: the capture threads are joined by stop_capture(), the
// writer by remove_recording_output() (or the destructor). Each frame is timed by the instant it
// was due on the stream's steady schedule.
// Thread rule: one caller at a time, as CaptureStream says.
class X11CaptureStream final : public CaptureStream {
 public:
  static common::Result<std::unique_ptr<X11CaptureStream>, StreamError> create(const X11StreamOptions& options,
                                                                               const ContentFilter& filter,
                                                                               const StreamSettings& settings);
  // Use create(); public for std::make_unique only.
  X11CaptureStream(X11Connection connection, const X11StreamOptions& options, const StreamSettings& settings);
  X11CaptureStream(const X11CaptureStream&) = delete;
  X11CaptureStream& operator=(const X11CaptureStream&) = delete;

  common::Result<void, StreamError> add_recording_output(const std::filesystem::path& mp4_path) override;
  common::Result<void> remove_recording_output() override;
  common::Result<void> start_capture() override;
  common::Result<void> stop_capture() override;
  bool is_capturing() const override;
  common::Result<MonotonicClock::time_point> update_filter(const ContentFilter& filter,
                                                           MonotonicClock::time_point deadline) override;
  std::optional<RecordingEvent> next_recording_event(MonotonicClock::time_point deadline) override;
  std::optional<std::chrono::duration<double>> recorded_duration() const override;

 private:
  // A content waiting for the capture thread, with the promise of the instant it took over.
  struct NextSource {
    X11FrameSource source;
    std::shared_ptr<std::promise<MonotonicClock::time_point>> taken_at;
  };

  void capture_frames(std::stop_token stop, FirstFrame first_frame);
  common::Result<Frame> next_picture(VideoFrameConverter& converter, const Overlays& overlays);

  X11Connection connection_;
  StreamSettings settings_;
  std::chrono::nanoseconds frame_interval_;
  // Handed from update_filter() to the capture thread, which takes it before its next frame.
  common::Guarded<std::optional<NextSource>> next_source_;
  std::optional<X11FrameSource> source_;  // set by create(); the capture thread's while it runs
  std::atomic<bool> is_capturing_ = false;
  // Declared after what the capture thread uses, so that it is joined first.
  RecordingPipeline pipeline_;
  std::jthread capture_thread_;
};

}  // namespace vantorix::platform::linux
