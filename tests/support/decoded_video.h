#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vantorix::test_support {

// One decoded picture of a video, in RGBA (rows of width × 4 bytes), converted with the matrix
// and range the file declares.
struct DecodedPicture {
  std::int64_t index = 0;  // in decoding order from 0
  double seconds = 0;      // its presentation time
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Decodes every picture of the first video stream of `file` in order and hands each to `visit`,
// one at a time (a recording's pictures would not fit in memory together). Returns an error text,
// or the empty string when the whole file decoded.
std::string visit_video_pictures(const std::filesystem::path& file,
                                 const std::function<void(const DecodedPicture&)>& visit);

}  // namespace vantorix::test_support
