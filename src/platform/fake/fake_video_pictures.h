#pragma once

#include "common/guarded.h"
#include "platform/video_pictures.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// A recording the fake serves: picture k of `picture_count` shows from k / fps and is one grey,
// luma 16 + k (mod 220), with neutral chroma.
struct FakeVideo {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t frames_per_second = 30;
  std::uint32_t picture_count = 0;
};

// VideoPictures serving the videos added by path; any other path fails to open. Records each
// time asked for. Thread-safe.
class FakeVideoPictures final : public VideoPictures {
 public:
  void add(const std::filesystem::path& file, FakeVideo video);
  common::Result<std::unique_ptr<VideoPictureReader>> open(const std::filesystem::path& file) override;
  std::vector<std::chrono::microseconds> asked() const;

  // The luma of the picture showing at `time` in `video`.
  static std::uint8_t luma_at(const FakeVideo& video, std::chrono::microseconds time);

 private:
  struct State {
    std::map<std::string, FakeVideo> videos;
    std::vector<std::chrono::microseconds> asked;
  };
  class Reader;
  std::shared_ptr<common::Guarded<State>> state_ = std::make_shared<common::Guarded<State>>();
};

}  // namespace vantorix::platform::fake
