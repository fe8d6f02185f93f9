/*
 * Serves the pictures of a portal screen stream in two ways: first_still() converts the newest one
 * to RGBA, waiting only when none has come yet, while PortalDisplayFrames hands out samples
 * unconverted. The latter keeps the stream and its last sample under one lock, and stop() swaps
 * the first for the second.
 */
#include "platform/linux/portal_stills.h"

#include "platform/linux/bgra_image.h"

#include <utility>

namespace vantorix::platform::linux {

namespace {

constexpr std::chrono::seconds kFirstPictureTimeout{5};

}  // namespace

common::Result<Image> first_still(PortalScreenFrames& frames, std::uint32_t width, std::uint32_t height) {
  if (const auto ended = frames.end_reason()) return common::AppError::message(*ended);
  auto newest = frames.newest();
  if (!newest) newest = frames.wait_after(0, std::chrono::steady_clock::now() + kFirstPictureTimeout);
  if (!newest) {
    // Asked again because the stream may have ended during the wait, and its own reason says more
    // than the timeout.
    const auto ended = frames.end_reason();
    return common::AppError::message(ended ? *ended : "the desktop's screen sharing sent no picture within 5 seconds");
  }
  return to_rgba_image(bgrx_frame_of(*newest->sample.picture), width, height);
}

common::Result<Image> PortalStillSource::capture_still() { return first_still(*frames_, width_, height_); }

std::optional<DisplayFrameSample> PortalDisplayFrames::latest() {
  auto state = state_.lock_ignoring_poison();
  if (!state->frames) return state->last;
  auto newest = state->frames->newest();
  if (!newest) return std::nullopt;
  return newest->sample;
}

std::optional<DisplayFrameSample> PortalDisplayFrames::latest_before(std::chrono::steady_clock::time_point instant) {
  auto state = state_.lock_ignoring_poison();
  if (!state->frames) return state->last;
  return state->frames->latest_before(instant);
}

common::Result<void> PortalDisplayFrames::stop() {
  std::unique_ptr<PortalScreenFrames> stopping;
  {
    auto state = state_.lock_ignoring_poison();
    if (!state->frames) return {};
    // Saved before the stream is moved out, because latest() answers from `last` once `frames` is
    // null. A second stop() returns above and leaves it untouched.
    if (auto newest = state->frames->newest()) state->last = newest->sample;
    stopping = std::move(state->frames);
  }
  return {};  // the stream stops here, outside the lock
}

}  // namespace vantorix::platform::linux
