#pragma once

#include "common/result.h"
#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/x264_settings.h"
#include "platform/screen_capture.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace vantorix::platform::linux {

// How the video track is encoded (libx264).
struct VideoEncoding {
  std::uint32_t width = 0;  // of the picture shown; odd sizes are coded one pixel larger
  std::uint32_t height = 0;
  std::uint32_t frames_per_second = 60;  // the most the stream delivers; timestamps decide
  std::string preset = kX264Preset;
  int threads = 0;  // 0: as many as the encoder likes
};

// Audio tracks are AAC, 48 kHz stereo, fed with interleaved float samples.
inline constexpr int kAudioSampleRate = 48000;
inline constexpr int kAudioChannels = 2;

// The MP4 file of a recording: H.264 video and any number of AAC tracks, timed from the file's
// time zero (the first video frame). The file is created by open() and written in fragments of
// half a second, each on disk as soon as it is complete, and the encoder holds no picture back,
// so a process that dies mid-recording leaves a file that plays up to its last fragment, at most
// half a second short. finish() turns it into an ordinary MP4,
// whose index states its whole length.
// Thread rule: one thread at a time (the stream's writer thread).
class Mp4Writer {
 public:
  // FileRecordingUnsupported when FFmpeg lacks libx264, AAC or MP4; RecordingOutput when an
  // encoder cannot be set up; AttachOutput when the file cannot be created.
  static common::Result<Mp4Writer, StreamError> open(const std::filesystem::path& path, const VideoEncoding& video,
                                                     std::size_t audio_tracks);

  // `picture` is a YUV 4:2:0 picture of the coded size (VideoFrameConverter makes them).
  common::Result<void> write_video(Frame picture, std::chrono::nanoseconds since_start);
  // Samples before time zero are dropped; later chunks follow the first without gaps unless one
  // comes more than 100 ms away from where the track expects it, which then pads or cuts.
  common::Result<void> write_audio(std::size_t track, std::span<const float> interleaved,
                                   std::chrono::nanoseconds since_start);
  // Flushes the encoders, writes the last fragment and copies the file into an ordinary MP4 that
  // replaces it. On failure the fragmented file stays as far as it was written.
  common::Result<void> finish();

  // The media written so far; zero before the first frame.
  std::chrono::duration<double> written_duration() const;

 private:
  struct AudioTrack {
    CodecContext encoder;
    AVStream* stream = nullptr;  // owned by the output context
    std::vector<float> pending[kAudioChannels];
    std::int64_t next_sample = -1;  // pts of pending[0].front(); -1 before the first chunk
  };

  Mp4Writer() = default;
  common::Result<void> encode(AVCodecContext& encoder, AVStream& stream, const AVFrame* frame);
  common::Result<void> encode_pending_audio(AudioTrack& track, bool is_last);

  std::filesystem::path path_;
  OutputFormat output_;
  CodecContext video_encoder_;
  AVStream* video_stream_ = nullptr;  // owned by the output context
  std::vector<AudioTrack> audio_;
  Packet packet_;
  std::int64_t last_video_pts_ = -1;
  std::chrono::nanoseconds frame_interval_{0};
  bool is_finished_ = false;
};

}  // namespace vantorix::platform::linux
