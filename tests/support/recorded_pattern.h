#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::test_support {

// What a recording of the pattern window's screen shows, picture by picture.
struct RecordedPattern {
  std::string failure;                // of decoding; empty when the whole file decoded
  std::int64_t pictures = 0;          // decoded
  std::vector<std::uint32_t> frames;  // the pattern's frame number of each picture that shows one
  std::int64_t unreadable = 0;        // pictures that show no frame number
  double worst_psnr = 0;              // of the readable pictures against the frames they show
  double last_picture_seconds = 0;    // presentation time of the last picture
};

// Decodes `file`, a recording of a screen_width × screen_height screen the pattern fills.
RecordedPattern read_recorded_pattern(const std::filesystem::path& file, int screen_width, int screen_height);

}  // namespace vantorix::test_support
