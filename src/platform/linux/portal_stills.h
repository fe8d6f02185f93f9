#pragma once

#include "common/guarded.h"
#include "platform/linux/portal_screen_frames.h"
#include "platform/screen_capture.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace vantorix::platform::linux {

// Stills of the screen the portal shares, from one stream kept open from the first still to the
// last: each is the stream's newest picture (the compositor sends one whenever something
// changed), as RGBA at the prepared size.
// Thread rule: one thread at a time.
class PortalStillSource final : public StillSource {
 public:
  PortalStillSource(std::unique_ptr<PortalScreenFrames> frames, std::uint32_t width, std::uint32_t height)
      : frames_(std::move(frames)), width_(width), height_(height) {}

  // Fails when the stream ended or sent no picture within 5 seconds.
  common::Result<Image> capture_still() override;

 private:
  std::unique_ptr<PortalScreenFrames> frames_;
  std::uint32_t width_;
  std::uint32_t height_;
};

// A display's newest pictures as the portal's stream brings them, the last few kept for
// latest_before().
// Thread-safe as DisplayFrameStream says.
class PortalDisplayFrames final : public DisplayFrameStream {
 public:
  explicit PortalDisplayFrames(std::unique_ptr<PortalScreenFrames> frames) {
    state_.lock_ignoring_poison()->frames = std::move(frames);
  }

  std::optional<DisplayFrameSample> latest() override;
  std::optional<DisplayFrameSample> latest_before(std::chrono::steady_clock::time_point instant) override;
  common::Result<void> stop() override;

 private:
  struct State {
    std::unique_ptr<PortalScreenFrames> frames;  // none once stopped
    std::optional<DisplayFrameSample> last;      // the newest picture when it was stopped
  };
  common::Guarded<State> state_;
};

// The first picture of `frames`, waiting up to 5 seconds for it, as RGBA at `width` × `height`.
common::Result<Image> first_still(PortalScreenFrames& frames, std::uint32_t width, std::uint32_t height);

}  // namespace vantorix::platform::linux
