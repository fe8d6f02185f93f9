#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_frame_source.h"
#include "platform/screen_capture.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vantorix::platform::linux {

// A display's newest pictures on X11: the thread "display-frames" grabs the parts of the display
// that DAMAGE says changed (the whole display on a server without it) at most at the set rate,
// with the filter's windows left out, and pastes them into a copy of the newest picture (a whole
// grab in memory of its own becomes the picture as it is). The last few pictures are kept: X
// hands an input to the program under the pointer as soon as to us, so by the time a reader
// learns of a click the program may have drawn its answer, and the picture before it is asked for.
// A picture once handed out never changes.
// Thread-safe as DisplayFrameStream says.
class X11DisplayFrames final : public DisplayFrameStream {
 public:
  // Fails when the display cannot be grabbed; the first grab is made before it returns.
  static common::Result<std::unique_ptr<X11DisplayFrames>> start(const std::string& display_name,
                                                                 const ContentFilter& filter,
                                                                 std::uint32_t max_frames_per_second);
  // Use start(); public for std::make_unique only.
  explicit X11DisplayFrames(std::chrono::nanoseconds interval);
  X11DisplayFrames(const X11DisplayFrames&) = delete;
  X11DisplayFrames& operator=(const X11DisplayFrames&) = delete;
  ~X11DisplayFrames() override;

  std::optional<DisplayFrameSample> latest() override;
  std::optional<DisplayFrameSample> latest_before(std::chrono::steady_clock::time_point instant) override;
  common::Result<void> stop() override;

 private:
  // Keeps the picture as the newest, taken at `at`, letting go of the oldest beyond the few kept.
  void publish(std::chrono::steady_clock::time_point at, ScreenPicture picture);
  // Runs on the stream's thread until it is stopped.
  void take_pictures(std::stop_token stop, X11FrameSource& source);

  std::chrono::nanoseconds interval_;
  // Oldest first.
  common::Guarded<std::deque<DisplayFrameSample>> kept_;
  std::jthread thread_;
};

}  // namespace vantorix::platform::linux
