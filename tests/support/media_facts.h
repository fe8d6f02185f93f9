#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::test_support {

struct AudioTrackFacts {
  std::string codec;
  int sample_rate = 0;
  int channels = 0;
  double decoded_seconds = 0;  // samples decoded ÷ rate
  float peak = 0;              // the largest magnitude of any decoded sample
};

// What FFmpeg reads back from a media file, decoding every frame.
struct MediaFacts {
  std::string codec;  // of the video track; empty when there is none or the file does not open
  int width = 0;
  int height = 0;
  double duration_seconds = 0;
  std::int64_t frames = 0;          // video packets in the file
  std::int64_t decoded_frames = 0;  // video frames its decoder gave back from them
  // Whether every decoded video frame's timestamp lies after the one before.
  bool has_rising_timestamps = true;
  // Y, U and V of the first decoded video frame at the probe point; none when nothing decoded.
  std::optional<std::array<int, 3>> first_frame_yuv;
  std::optional<std::array<int, 3>> last_frame_yuv;  // the same of the last decoded video frame
  std::vector<AudioTrackFacts> audio;
};

MediaFacts read_media(const std::filesystem::path& file, int probe_x, int probe_y);

}  // namespace vantorix::test_support
