/*
 * Measures how well a recording kept the test pattern, one decoded picture at a time. Each picture
 * counts as either readable, with its frame appended in visiting order, or unreadable, so the two
 * add up to `pictures`.
 */
#include "support/recorded_pattern.h"

#include "support/decoded_video.h"
#include "support/frame_pattern.h"

#include <algorithm>
#include <limits>

namespace vantorix::test_support {

RecordedPattern read_recorded_pattern(const std::filesystem::path& file, int screen_width, int screen_height) {
  RecordedPattern recorded;
  // The first readable picture always replaces infinity; if none is readable, infinity remains.
  recorded.worst_psnr = std::numeric_limits<double>::infinity();
  recorded.failure = visit_video_pictures(file, [&](const DecodedPicture& decoded) {
    ++recorded.pictures;
    recorded.last_picture_seconds = std::max(recorded.last_picture_seconds, decoded.seconds);
    // Only points into the decoded pixels, so it is not kept beyond this call.
    const PatternPicture picture{.bytes = decoded.rgba.data(),
                                 .width = decoded.width,
                                 .height = decoded.height,
                                 .stride = static_cast<std::size_t>(decoded.width) * 4};
    const auto frame = read_pattern_frame(picture);
    if (!frame) {
      ++recorded.unreadable;
      return;
    }
    recorded.frames.push_back(*frame);
    // Compared with the frame the picture itself shows, so a dropped frame does not spoil the
    // values after it.
    recorded.worst_psnr = std::min(recorded.worst_psnr, pattern_psnr(picture, *frame, screen_width, screen_height));
  });
  return recorded;
}

}  // namespace vantorix::test_support
