#pragma once

#include "common/closable_queue.h"
#include "common/guarded.h"
#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/mp4_writer.h"
#include "platform/linux/pulse_audio_capture.h"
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

// The encoder threads of a recording: kMostRecordingEncoderThreads, or fewer on a machine of
// fewer processors.
int recording_encoder_threads();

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
// the encoder's pictures; "audio-mic" and "audio-system" read PulseAudio; "screen-encode" encodes
// both and writes the MP4 file. All are owned by the stream: the capture threads are joined by
// stop_capture(), the writer by remove_recording_output() (or the destructor). Each frame is
// timed by the instant it was due on the stream's steady schedule; the file's time zero is that
// of its first frame, which the did-start event carries.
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
  ~X11CaptureStream() override;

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
  struct Picture {
    Frame frame;
    MonotonicClock::time_point taken_at;
  };
  struct AudioChunk {
    std::size_t track;
    std::vector<float> samples;
    MonotonicClock::time_point heard_at;
  };
  using WriterItem = std::variant<Picture, AudioChunk>;
  // A content waiting for the capture thread, with the promise of the instant it took over.
  struct NextSource {
    X11FrameSource source;
    std::shared_ptr<std::promise<MonotonicClock::time_point>> taken_at;
  };

  common::Result<void, StreamError> open_audio(const X11StreamOptions& options);
  void capture_frames(std::stop_token stop, std::shared_ptr<std::promise<common::Result<void>>> first_frame);
  common::Result<Frame> next_picture(VideoFrameConverter& converter, const Overlays& overlays);
  void write_items(Mp4Writer writer);
  void stop_audio();
  void end_writing();

  X11Connection connection_;
  StreamSettings settings_;
  std::chrono::nanoseconds frame_interval_;
  VideoEncoding encoding_;
  // Handed from update_filter() to the capture thread, which takes it before its next frame.
  common::Guarded<std::optional<NextSource>> next_source_;
  std::optional<X11FrameSource> source_;  // set by create(); the capture thread's while it runs
  common::ClosableQueue<WriterItem> queue_;
  // Pictures waiting for the encoder; past queued_pictures_limit_ new frames are dropped.
  const std::size_t queued_pictures_limit_;
  std::atomic<std::size_t> queued_pictures_ = 0;
  common::ClosableQueue<RecordingEvent> events_;
  std::atomic<double> written_seconds_ = -1;
  std::atomic<bool> is_capturing_ = false;
  std::atomic<bool> has_output_ = false;
  // Declared after what their threads use, so they are destroyed (and joined) first.
  std::vector<std::unique_ptr<PulseAudioCapture>> audio_;  // one per track, in track order
  std::jthread writer_thread_;
  std::jthread capture_thread_;
};

}  // namespace vantorix::platform::linux
