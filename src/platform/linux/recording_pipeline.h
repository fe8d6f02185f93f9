#pragma once

#include "common/closable_queue.h"
#include "common/result.h"
#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/mp4_writer.h"
#include "platform/linux/pulse_audio_capture.h"
#include "platform/screen_capture.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace vantorix::platform::linux {

// The encoder threads of a recording: kMostRecordingEncoderThreads, or fewer on a machine of
// fewer processors.
int recording_encoder_threads();

// Where a recording's sound comes from.
struct RecordingSound {
  std::string pulse_server{};  // empty: the session's PulseAudio server
  std::string system_sound_source{};
};

// The recording side of a Linux capture stream, whatever takes its pictures: the sound sources
// ("audio-mic" and "audio-system" read PulseAudio), the queue of pictures and sound waiting for
// the encoder, and the thread "screen-encode" that writes them into the MP4 file and reports the
// file's events. The file's time zero is that of its first picture, which the did-start event
// carries. Pictures past what the queue holds (half a second, at most 48 MiB) are dropped: a
// missed frame only makes the previous one last longer in the file.
// Thread rule: the stream's caller adds, removes, starts and finishes; one capture thread pushes
// pictures; the events are read from any thread.
class RecordingPipeline {
 public:
  explicit RecordingPipeline(const VideoEncoding& encoding);
  RecordingPipeline(const RecordingPipeline&) = delete;
  RecordingPipeline& operator=(const RecordingPipeline&) = delete;
  // Stops the sound and finishes the file as far as it was written.
  ~RecordingPipeline();

  // Opens each sound source the settings ask for; which one failed is named (Microphone,
  // MicrophoneDevice or SystemAudio), so that the recording can go on without it and say so.
  common::Result<void, StreamError> open_sound(const StreamSettings& settings, const RecordingSound& sound);
  common::Result<void, StreamError> add_output(const std::filesystem::path& mp4_path);
  common::Result<void> remove_output();
  bool has_output() const { return has_output_; }

  // Queues a picture for the file when one is written and the queue has room; whether it was.
  bool push_picture(Frame picture, MonotonicClock::time_point taken_at);
  // Sound starts after the first picture, so the file's time zero is known when it arrives.
  void start_sound();
  void stop_sound();
  // No more pictures come: the writer finishes the file and reports it.
  void finish() { queue_.close(); }

  std::optional<RecordingEvent> next_event(MonotonicClock::time_point deadline) { return events_.pop_until(deadline); }
  std::optional<std::chrono::duration<double>> recorded_duration() const;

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

  void write_items(Mp4Writer writer);
  void end_writing();

  VideoEncoding encoding_;
  common::ClosableQueue<WriterItem> queue_;
  const std::size_t queued_pictures_limit_;
  std::atomic<std::size_t> queued_pictures_ = 0;
  common::ClosableQueue<RecordingEvent> events_;
  std::atomic<double> written_seconds_ = -1;
  std::atomic<bool> has_output_ = false;
  // Declared after what their threads use, so they are destroyed (and joined) first.
  std::vector<std::unique_ptr<PulseAudioCapture>> audio_;  // one per track, in track order
  std::jthread writer_thread_;
};

}  // namespace vantorix::platform::linux
