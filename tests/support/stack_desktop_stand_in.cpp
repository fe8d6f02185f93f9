/*
 * Stands in for the desktop around the screenshot stack: a single optional frame is the window,
 * what is done to it goes to a log as short lines, and work meant for the main thread waits in a
 * queue. Nothing in the queue runs until the test calls run_posted(), so the test decides when and
 * on which thread it happens. mutex_ guards the window, log, queue and pending failure together.
 */
#include "support/stack_desktop_stand_in.h"

#include "common/json/json.h"

#include <sstream>
#include <utility>

namespace vantorix::test_support {

std::string frame_text(const screenshots::StackWindowFrame& frame) {
  std::ostringstream text;
  text << frame.x << ' ' << frame.y << ' ' << frame.width << ' ' << frame.height;
  return text.str();
}

StackDesktopStandIn::StackDesktopStandIn() {
  capture_.set_layout({.displays = {{.id = 1, .bounds = {0, 0, 1440, 900}, .pixel_scale = 2.0, .is_builtin = true},
                                    {.id = 2, .bounds = {1440, 0, 1920, 1080}, .pixel_scale = 1.0}},
                       .main_display_id = 1});
  pointer_.move_to(platform::Point{100, 100});
}

// Applies to one creation: create_window() takes the reason out as it fails, leaving window and
// log untouched.
void StackDesktopStandIn::fail_next_creation(std::string reason) {
  std::lock_guard lock(mutex_);
  creation_failure_ = std::move(reason);
}

std::vector<std::string> StackDesktopStandIn::take_log() {
  std::lock_guard lock(mutex_);
  return std::exchange(log_, {});
}

std::optional<screenshots::StackWindowFrame> StackDesktopStandIn::window() const {
  std::lock_guard lock(mutex_);
  return window_;
}

// The time limit holds for each item, not for the whole: three items within 100 ms may wait close
// to 300 ms. On false, the items before have already run.
bool StackDesktopStandIn::run_posted(std::size_t count, std::chrono::milliseconds within) {
  for (std::size_t i = 0; i < count; ++i) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      if (!posted_changed_.wait_for(lock, within, [&] { return !posted_.empty(); })) return false;
      work = std::move(posted_.front());
      posted_.pop_front();
    }
    // Run with the lock released, because the work gets this object and may call methods that lock
    // mutex_ themselves.
    work();
  }
  return true;
}

bool StackDesktopStandIn::wait_until_posted(std::size_t count, std::chrono::milliseconds within) {
  std::unique_lock lock(mutex_);
  return posted_changed_.wait_for(lock, within, [&] { return posted_.size() >= count; });
}

void StackDesktopStandIn::drop_posted() {
  // Declared before the lock, so the dropped functions are destroyed only after mutex_ is
  // released.
  std::deque<std::function<void()>> dropped;
  std::lock_guard lock(mutex_);
  dropped.swap(posted_);
}

void StackDesktopStandIn::post_main(std::function<void(StackDesktop&)> work) {
  std::lock_guard lock(mutex_);
  posted_.push_back([this, work = std::move(work)] { work(*this); });
  posted_changed_.notify_all();
}

// For callers that do not hold mutex_; methods that already do append to log_ directly.
void StackDesktopStandIn::log(std::string line) {
  std::lock_guard lock(mutex_);
  log_.push_back(std::move(line));
}

void StackDesktopStandIn::emit_stack_changed(const settings::CaptureStackChanged& view) {
  log("view " + common::json::to_compact(view));
}

void StackDesktopStandIn::emit_recent_captures_changed() { log("recent"); }

bool StackDesktopStandIn::window_exists() {
  std::lock_guard lock(mutex_);
  return window_.has_value();
}

common::Result<void> StackDesktopStandIn::create_window(const screenshots::StackWindowFrame& frame) {
  std::lock_guard lock(mutex_);
  if (creation_failure_) return common::AppError::message(*std::exchange(creation_failure_, std::nullopt));
  window_ = frame;
  log_.push_back("create " + frame_text(frame));
  return {};
}

void StackDesktopStandIn::place_window(const screenshots::StackWindowFrame& frame) {
  std::lock_guard lock(mutex_);
  window_ = frame;
  log_.push_back("place " + frame_text(frame));
}

void StackDesktopStandIn::order_window_front() { log("front"); }

void StackDesktopStandIn::destroy_window() {
  std::lock_guard lock(mutex_);
  window_.reset();
  log_.push_back("destroy");
}

}  // namespace vantorix::test_support
