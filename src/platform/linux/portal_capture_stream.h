#pragma once

#include "common/guarded.h"
#include "platform/linux/capture_thread.h"
#include "platform/linux/portal_screen_frames.h"
#include "platform/linux/recording_pipeline.h"
#include "platform/screen_capture.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace vantorix::platform::linux {

// How the portal's streams are encoded beyond what their settings say.
struct PortalStreamOptions {
  RecordingSound sound{.pulse_server = {}, .system_sound_source = "@DEFAULT_MONITOR@"};
  std::uint32_t frames_per_second_limit = 30;
  std::string encoder_preset = "veryfast";
  int encoder_threads = recording_encoder_threads();  // 0: as many as the encoder likes
};

// The frames a second of a recording with these settings.
std::uint32_t portal_frame_rate(const StreamSettings& settings, const PortalStreamOptions& options);

// A stream of the screen the desktop portal shares: the thread "screen-capture" takes the newest
// picture of the portal's stream at a steady rate (the compositor sends pictures only when
// something changed; a picture not replaced is encoded again) and turns it into the encoder's
// pictures, which the recording pipeline writes with the sound into the MP4 file. Each frame is
// timed by the instant it was due on the stream's schedule. When the portal's stream ends (the
// display unplugged, the sharing stopped), no later frame is written: the file ends with the last
// picture seen and is finished as usual when the capture stops.
// Thread rule: one caller at a time, as CaptureStream says.
class PortalCaptureStream final : public CaptureStream {
 public:
  // Fails with Microphone, MicrophoneDevice or SystemAudio when a sound source cannot be opened.
  static common::Result<std::unique_ptr<PortalCaptureStream>, StreamError> create(
      std::unique_ptr<PortalScreenFrames> frames, const ContentFilter::Content& shown, const StreamSettings& settings,
      const PortalStreamOptions& options);
  // Use create(); public for std::make_unique only.
  PortalCaptureStream(std::unique_ptr<PortalScreenFrames> frames, ContentFilter::Content shown,
                      const StreamSettings& settings, const PortalStreamOptions& options);
  PortalCaptureStream(const PortalCaptureStream&) = delete;
  PortalCaptureStream& operator=(const PortalCaptureStream&) = delete;

  common::Result<void, StreamError> add_recording_output(const std::filesystem::path& mp4_path) override;
  common::Result<void> remove_recording_output() override;
  common::Result<void> start_capture() override;
  common::Result<void> stop_capture() override;
  bool is_capturing() const override { return is_capturing_; }
  // The portal shares one display or window, chosen in its dialog: only that can be shown (a
  // display's left-out windows cannot be left out on Wayland). A display content that leaves out
  // every application holds the picture shown last, whatever the screen shows meanwhile; showing
  // the stream's own content again shows the screen as it is then. The next frame starts a new
  // group of pictures.
  common::Result<MonotonicClock::time_point> update_filter(const ContentFilter& filter,
                                                           MonotonicClock::time_point deadline) override;
  std::optional<RecordingEvent> next_recording_event(MonotonicClock::time_point deadline) override;
  std::optional<std::chrono::duration<double>> recorded_duration() const override;

 private:
  void capture_frames(std::stop_token stop, FirstFrame first_frame);

  std::unique_ptr<PortalScreenFrames> frames_;
  ContentFilter::Content shown_;
  StreamSettings settings_;
  std::chrono::nanoseconds frame_interval_;
  // A content asked for by update_filter(): whether it holds the picture, and the promise of the
  // instant its first frame, a key frame, was taken.
  struct ContentChange {
    bool holds_picture = false;
    std::shared_ptr<std::promise<MonotonicClock::time_point>> taken_at;
  };
  common::Guarded<std::optional<ContentChange>> content_change_;
  std::atomic<bool> is_capturing_ = false;
  // Declared after what the capture thread uses, so that it is joined first.
  RecordingPipeline pipeline_;
  std::jthread capture_thread_;
};

}  // namespace vantorix::platform::linux
