#pragma once

#include "common/result.h"
#include "platform/geometry.h"
#include "platform/linux/pipewire_stream.h"
#include "platform/linux/portal_pointer.h"
#include "platform/linux/portal_screen_cast.h"
#include "platform/screen_picture.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vantorix::platform::linux {

// The frame of a picture, for the converters, which only read it.
BgraFrame bgrx_frame_of(const ScreenPicture& picture);

// The newest pictures of the screen the portal shares: each frame of its PipeWire stream is copied
// as B, G, R, X into a picture of its own (the part `source_rect` asks for, the cursor drawn in
// when asked and the stream sends it as metadata), numbered from 1. The cursor's position goes to
// the pointer. A picture once handed out never changes; memory no reader holds any more is used
// again for a later one.
// Thread-safe: any thread reads while the stream's thread fills in.
// Destroying it stops the stream first, then closes the portal's session.
class PortalScreenFrames {
 public:
  struct Options {
    std::optional<Rect> source_rect{};  // points from the display's top-left corner; none: all of it
    bool draws_cursor = false;
    std::uint32_t max_frames_per_second = 30;
    // How many of the newest pictures latest_before() and next_after() choose from; 1 keeps only
    // the newest.
    std::size_t kept_pictures = 1;
    // Where the display lies in points, for a portal that does not say.
    std::optional<Rect> display_bounds{};
  };
  struct Numbered {
    std::uint64_t number = 0;
    DisplayFrameSample sample;
  };

  // Fails when the stream cannot be opened or the area lies outside the display.
  static common::Result<std::unique_ptr<PortalScreenFrames>> open(std::unique_ptr<ScreenCastSession> session,
                                                                  const Options& options,
                                                                  std::shared_ptr<PortalPointer> pointer);
  PortalScreenFrames(const PortalScreenFrames&) = delete;
  PortalScreenFrames& operator=(const PortalScreenFrames&) = delete;
  ~PortalScreenFrames();

  // None before the first picture.
  std::optional<Numbered> newest();
  // The first picture numbered above `after`; none when the deadline passed or the stream ended first.
  std::optional<Numbered> wait_after(std::uint64_t after, std::chrono::steady_clock::time_point deadline);
  // The oldest kept picture numbered above `after`, so that a reader a little behind still gets
  // every picture; the newest when none is kept above it; none before the first.
  std::optional<Numbered> next_after(std::uint64_t after);
  // The newest kept picture that arrived before `instant`, else the oldest kept one; none before
  // the first.
  std::optional<DisplayFrameSample> latest_before(std::chrono::steady_clock::time_point instant);
  // Why the stream ended; none while it runs.
  std::optional<std::string> end_reason();
  // Where the shared display lies, in points, as far as the portal says (else at the origin, one
  // point a pixel of the first picture).
  const PortalStream& shared() const { return shared_; }

 private:
  PortalScreenFrames(std::unique_ptr<ScreenCastSession> session, const Options& options,
                     std::shared_ptr<PortalPointer> pointer);
  // On the stream's thread.
  void take(const StreamFrame& frame, const std::optional<StreamCursor>& cursor);
  void follow_cursor(const StreamFrame& frame, const StreamCursor& cursor);
  void end(const std::string& why);

  std::unique_ptr<ScreenCastSession> session_;
  Options options_;
  PortalStream shared_;
  std::shared_ptr<PortalPointer> pointer_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::shared_ptr<ScreenPicture> newest_;
  std::deque<Numbered> kept_;             // oldest first, the newest last
  std::shared_ptr<ScreenPicture> spare_;  // the one before: reused once no reader holds it
  std::chrono::steady_clock::time_point newest_at_{};
  std::uint64_t number_ = 0;
  std::optional<std::string> end_reason_;
  // Stream size of the last frame, for the cursor's moves between frames.
  std::uint32_t stream_width_ = 0;
  std::uint32_t stream_height_ = 0;
  // Declared last: destroyed first, so that no frame arrives while the rest goes.
  std::unique_ptr<PipewireStream> stream_;
};

}  // namespace vantorix::platform::linux
