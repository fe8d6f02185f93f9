#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_frame_source.h"
#include "platform/screen_capture.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vantorix::platform::linux {

// A display's newest picture on X11: the thread "display-frames" grabs the parts of the display
// that DAMAGE says changed (the whole display on a server without it) at most at the set rate,
// with the filter's windows left out, and pastes them (or a whole grab) into the newest picture.
// A picture nobody else holds is patched in place; one that a reader still holds is copied first,
// so a picture once handed out never changes.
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
  common::Result<void> stop() override;

 private:
  void publish(ScreenPicture picture);
  // Pastes the changes into the newest picture when no reader holds it; false when one does, when
  // there is none yet or when a whole frame is of another size.
  bool patch_in_place(std::chrono::steady_clock::time_point now, const FrameChanges& changes);
  // Runs on the stream's thread until it is stopped.
  void take_pictures(std::stop_token stop, X11FrameSource& source);

  std::chrono::nanoseconds interval_;
  common::Guarded<std::optional<DisplayFrameSample>> newest_;
  std::jthread thread_;
};

}  // namespace vantorix::platform::linux
