#pragma once

#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "screenshots/stack/stack_desktop.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::test_support {

// The capture stack's desktop as a test plays it: fake displays and pointer, a window that is only
// a frame, and a log of every act in order ("create 1172 616 256 200", "place …", "front",
// "view <json>", "recent", "destroy"). The thread that built it is the main thread; work posted
// from elsewhere waits in a queue until run_posted().
// Thread-safe.
class StackDesktopStandIn final : public screenshots::StackDesktop {
 public:
  StackDesktopStandIn();

  platform::fake::FakeScreenCapture& fake_capture() { return capture_; }
  platform::fake::FakePointer& fake_pointer() { return pointer_; }
  // The next window creation fails with this text.
  void fail_next_creation(std::string reason);

  // Every act since the last take.
  std::vector<std::string> take_log();
  // The frame of the window; none when there is none.
  std::optional<screenshots::StackWindowFrame> window() const;
  // Runs the posted work in order on the calling thread, waiting up to `within` for `count` items.
  bool run_posted(std::size_t count, std::chrono::milliseconds within = std::chrono::seconds(10));
  // Waits up to `within` until `count` items of work are posted and not yet run.
  bool wait_until_posted(std::size_t count, std::chrono::milliseconds within = std::chrono::seconds(10));
  // Drops the posted work unrun (as a closing main loop does).
  void drop_posted();

  platform::ScreenCapture& capture() override { return capture_; }
  platform::Pointer& pointer() override { return pointer_; }
  bool is_main_thread() const override { return std::this_thread::get_id() == main_thread_; }
  void post_main(std::function<void(StackDesktop&)> work) override;
  void emit_stack_changed(const settings::CaptureStackChanged& view) override;
  void emit_recent_captures_changed() override;
  bool window_exists() override;
  common::Result<void> create_window(const screenshots::StackWindowFrame& frame) override;
  void place_window(const screenshots::StackWindowFrame& frame) override;
  void order_window_front() override;
  void destroy_window() override;

 private:
  void log(std::string line);

  const std::thread::id main_thread_ = std::this_thread::get_id();
  platform::fake::FakeScreenCapture capture_;
  platform::fake::FakePointer pointer_;
  mutable std::mutex mutex_;
  std::condition_variable posted_changed_;
  std::vector<std::string> log_;
  std::deque<std::function<void()>> posted_;
  std::optional<screenshots::StackWindowFrame> window_;
  std::optional<std::string> creation_failure_;
};

// "x y width height" with whole numbers where they are whole.
std::string frame_text(const screenshots::StackWindowFrame& frame);

}  // namespace vantorix::test_support
