#pragma once

#include "common/result.h"
#include "platform/geometry.h"
#include "screenshots/scroll/screen_stitch_devices.h"
#include "screenshots/scroll/stitch_state.h"
#include "settings/capture_source.h"

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace vantorix::screenshots {

// The two flags a capture's thread shares with the commands.
struct ScrollCaptureFlags {
  std::atomic<bool> stop_requested = false;
  std::atomic<bool> auto_scroll = false;
};

// The thread "scroll-capture" of one scrolling capture, running the stitching loop over the
// source's stills until it is stopped. Its stitched image is handed over when it is joined.
// Destroying it stops the loop and waits for it; a stopped loop ends within one still.
// Thread rule: one owner at a time (the state, then whoever took it out of there); the flags are
// shared with the thread.
class ScrollCaptureThread {
 public:
  // Starts the thread. Fails with the system's reason when no thread can be made.
  static common::Result<ScrollCaptureThread> start(const settings::CaptureSource& source, platform::Rect area,
                                                   ScrollCaptureServices services);

  ScrollCaptureFlags& flags() { return *flags_; }
  // Tells the loop to end and wakes it from its pause: it neither scrolls nor reports again.
  void request_stop();
  // Waits for the thread to end and takes its image: none when it took no frame, its stills
  // could not be prepared, or it ended by a fault. Blocks: run it on the blocking pool.
  std::optional<StitchState> join();

 private:
  ScrollCaptureThread(std::shared_ptr<ScrollCaptureFlags> flags, std::future<std::optional<StitchState>> result,
                      std::jthread thread)
      : flags_(std::move(flags)), result_(std::move(result)), thread_(std::move(thread)) {}

  std::shared_ptr<ScrollCaptureFlags> flags_;
  std::future<std::optional<StitchState>> result_;
  std::jthread thread_;  // last: destroyed first, so it is joined before the rest goes
};

}  // namespace vantorix::screenshots
