/*
 * Records pictures and sound into an MP4 file. The capture threads and the caller of
 * push_picture() only put items into one queue; a writer thread, started by add_output(), takes
 * them out in write_items(), encodes them and reports start, end or failure as events. Sound is
 * opened before the output, because the file's number of audio tracks is fixed when it is opened.
 * Ending closes the queue and joins the writer, which first works off what is left.
 */
#include "platform/linux/recording_pipeline.h"

#include "platform/linux/usable_processors.h"
#include "platform/linux/video_frame_converter.h"
#include "platform/linux/x264_settings.h"
#include "platform/thread_name.h"

#include <algorithm>
#include <utility>

namespace vantorix::platform::linux {

namespace {

// Frames waiting for the encoder: as many as half a second brings, so that a busy machine that
// holds the encoder back for a moment costs no frame, but no more pictures than fit in 48 MiB (a
// 1080p picture takes 3 MiB), so that memory stays bounded. Past that, new frames are dropped.
constexpr double kQueuedSeconds = 0.5;
constexpr std::size_t kMostQueuedPictureBytes = std::size_t{48} << 20;
constexpr std::size_t kFewestQueuedPictures = 2;

std::size_t queued_pictures_limit(const VideoEncoding& encoding) {
  // YUV 4:2:0: a byte of luma a pixel and half a byte of chroma.
  const std::size_t picture_bytes = std::size_t{coded_size(encoding.width)} * coded_size(encoding.height) * 3 / 2;
  const auto for_time = static_cast<std::size_t>(kQueuedSeconds * encoding.frames_per_second);
  // The minimum wins over both limits. At 1080p the memory limit allows 16 pictures: 60 frames a
  // second would want 30 and get 16, 30 frames a second get 15, and 3 frames a second would want 1
  // and get 2.
  return std::max(kFewestQueuedPictures, std::min(for_time, kMostQueuedPictureBytes / picture_bytes));
}

}  // namespace

int recording_encoder_threads() {
  return static_cast<int>(std::min<std::size_t>(kMostRecordingEncoderThreads, usable_processors()));
}

RecordingPipeline::RecordingPipeline(const VideoEncoding& encoding)
    : encoding_(encoding), queued_pictures_limit_(queued_pictures_limit(encoding)) {}

RecordingPipeline::~RecordingPipeline() {
  // The sound threads push into the queue, so they are joined before it is closed.
  stop_sound();
  end_writing();
}

common::Result<void, StreamError> RecordingPipeline::open_sound(const StreamSettings& settings,
                                                                const RecordingSound& sound) {
  // A track's number is the size of audio_ when its source is opened: the microphone gets 0, and
  // the system's sound 1, or 0 without a microphone. The receivers hold `this`, so the pipeline
  // must stay at its address.
  auto receiver_for = [this](std::size_t track) {
    return [this, track](std::span<const float> samples, MonotonicClock::time_point heard_at) {
      // The samples are copied because the span may point into the server's buffer, which is
      // released after the call.
      if (has_output_) queue_.push(AudioChunk{track, std::vector<float>(samples.begin(), samples.end()), heard_at});
    };
  };
  if (settings.captures_microphone) {
    auto microphone = PulseAudioCapture::open(
        {.server = sound.pulse_server, .device = settings.microphone_device_id, .thread_name = "audio-mic"},
        receiver_for(audio_.size()));
    if (!microphone) {
      // Only a microphone that the settings name can be blamed as the wrong device; a missing
      // default is a general microphone failure.
      const bool is_device = microphone.error().failure == AudioFailure::NoSuchDevice && settings.microphone_device_id;
      return StreamError{is_device ? StreamFailure::MicrophoneDevice : StreamFailure::Microphone,
                         microphone.error().description};
    }
    audio_.push_back(std::move(*microphone));
  }
  if (settings.captures_system_audio) {
    auto system = PulseAudioCapture::open(
        {.server = sound.pulse_server, .device = sound.system_sound_source, .thread_name = "audio-system"},
        receiver_for(audio_.size()));
    if (!system) return StreamError{StreamFailure::SystemAudio, system.error().description};
    audio_.push_back(std::move(*system));
  }
  return {};
}

common::Result<void, StreamError> RecordingPipeline::add_output(const std::filesystem::path& mp4_path) {
  if (has_output_) return StreamError{StreamFailure::AttachOutput, "the stream already records to a file"};
  auto writer = Mp4Writer::open(mp4_path, encoding_, audio_.size());
  if (!writer) return writer.error();
  has_output_ = true;
  // The writer moves into the thread's function, so no other thread touches the file.
  writer_thread_ = std::jthread([this, w = std::move(*writer)]() mutable { write_items(std::move(w)); });
  return {};
}

common::Result<void> RecordingPipeline::remove_output() {
  if (!has_output_) return common::AppError::message("the stream records to no file");
  end_writing();
  has_output_ = false;
  return {};
}

bool RecordingPipeline::push_picture(Frame picture, MonotonicClock::time_point taken_at) {
  if (!has_output_ || queued_pictures_ >= queued_pictures_limit_) return false;
  // Counted before the push, because the writer thread may take the picture and count it down at
  // once. A refused push takes the count back.
  ++queued_pictures_;
  if (queue_.push(Picture{std::move(picture), taken_at})) return true;
  --queued_pictures_;
  return false;
}

void RecordingPipeline::start_sound() {
  for (auto& audio : audio_) audio->start();
}

void RecordingPipeline::stop_sound() {
  for (auto& audio : audio_) audio->stop();
}

void RecordingPipeline::end_writing() {
  // The writer's loop ends only when pop() gives nothing, so joining before closing would wait
  // forever.
  queue_.close();
  if (writer_thread_.joinable()) writer_thread_.join();
}

std::optional<std::chrono::duration<double>> RecordingPipeline::recorded_duration() const {
  // Read once, so that the test and the result agree while the writer thread stores new values.
  // Negative means that nothing is written yet.
  const double seconds = written_seconds_;
  if (seconds < 0) return std::nullopt;
  return std::chrono::duration<double>(seconds);
}

// Runs on the writer thread until the queue is closed and empty. The first picture's time becomes
// zero for both pictures and sound. After a failure, items are still taken out but no longer
// written.
void RecordingPipeline::write_items(Mp4Writer writer) {
  name_current_thread("screen-encode");
  std::optional<MonotonicClock::time_point> time_zero;
  std::optional<std::string> failure;
  while (auto item = queue_.pop()) {
    common::Result<void> written;
    if (auto* picture = std::get_if<Picture>(&*item)) {
      // Counted down even after a failure, to stay in step with the queue.
      --queued_pictures_;
      if (failure) continue;  // drain what is queued; the file is lost
      if (!time_zero) {
        time_zero = picture->taken_at;
        events_.push(RecordingStarted{picture->taken_at});
      }
      written = writer.write_video(std::move(picture->frame), picture->taken_at - *time_zero);
    } else {
      auto& chunk = std::get<AudioChunk>(*item);
      // Sound from before the first frame has no place in the file.
      if (failure || !time_zero) continue;
      written = writer.write_audio(chunk.track, chunk.samples, chunk.heard_at - *time_zero);
    }
    if (!written) {
      failure = written.error().display();
      continue;
    }
    written_seconds_ = writer.written_duration().count();
  }
  // A file that already failed is not finished. Either way exactly one closing event follows,
  // failed or finished.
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
