/*
 * Serves grey pictures computed from the time asked for instead of decoding a file. The readers
 * made by open() share the state through a shared_ptr, so their requests show up in asked() and
 * they remain usable after the object that opened them is gone.
 */
#include "platform/fake/fake_video_pictures.h"

#include <algorithm>
#include <utility>

namespace vantorix::platform::fake {

class FakeVideoPictures::Reader final : public VideoPictureReader {
 public:
  // Chroma sizes round up so that odd edges are covered: a 5 by 3 picture has 3 by 2 chroma
  // samples. Chroma is filled once here, and picture_at rewrites luma alone.
  Reader(std::shared_ptr<common::Guarded<State>> state, FakeVideo video)
      : state_(std::move(state)),
        video_(video),
        planes_{std::vector<std::uint8_t>(std::size_t{video.width} * video.height),
                std::vector<std::uint8_t>(std::size_t{(video.width + 1) / 2} * ((video.height + 1) / 2), 128),
                std::vector<std::uint8_t>(std::size_t{(video.width + 1) / 2} * ((video.height + 1) / 2), 128)} {}

  std::uint32_t width() const override { return video_.width; }
  std::uint32_t height() const override { return video_.height; }

  common::Result<Yuv420View> picture_at(std::chrono::microseconds time, PictureSize /*shrink_to*/) override {
    // One grey picture looks the same at every size: the fake gives its own.
    state_->lock_ignoring_poison()->asked.push_back(time);
    std::fill(planes_[0].begin(), planes_[0].end(), luma_at(video_, time));
    // The view points into this reader's planes, so the next picture_at call changes its pixels,
    // and it must not outlive the reader.
    Yuv420View view{video_.width, video_.height, {}, {video_.width, (video_.width + 1) / 2, (video_.width + 1) / 2}};
    for (std::size_t plane = 0; plane < 3; ++plane) view.planes[plane] = planes_[plane].data();
    return view;
  }

 private:
  std::shared_ptr<common::Guarded<State>> state_;
  FakeVideo video_;
  std::vector<std::uint8_t> planes_[3];
};

void FakeVideoPictures::add(const std::filesystem::path& file, FakeVideo video) {
  // Adding a path again replaces its video for later opens; readers already open keep their own
  // copy.
  state_->lock_ignoring_poison()->videos.insert_or_assign(file.string(), video);
}

common::Result<std::unique_ptr<VideoPictureReader>> FakeVideoPictures::open(const std::filesystem::path& file) {
  auto state = state_->lock_ignoring_poison();
  auto found = state->videos.find(file.string());
  if (found == state->videos.end()) return common::AppError::file(file.string() + ": no such video");
  return std::unique_ptr<VideoPictureReader>(std::make_unique<Reader>(state_, found->second));
}

std::vector<std::chrono::microseconds> FakeVideoPictures::asked() const { return state_->lock_ignoring_poison()->asked; }

std::uint8_t FakeVideoPictures::luma_at(const FakeVideo& video, std::chrono::microseconds time) {
  // At 30 pictures a second, 100000 microseconds gives picture 3 and so luma 19. Times before the
  // start or past the end show the first or last picture; the inner max keeps the clamp's bounds
  // in order when there are no pictures.
  const auto shown = std::clamp<std::int64_t>(time.count() * video.frames_per_second / 1'000'000, 0,
                                              std::max<std::int64_t>(0, std::int64_t{video.picture_count} - 1));
  return static_cast<std::uint8_t>(16 + shown % 220);
}

}  // namespace vantorix::platform::fake
