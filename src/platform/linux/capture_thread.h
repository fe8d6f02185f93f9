#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "platform/linux/recording_pipeline.h"
#include "platform/screen_capture.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <thread>
#include <utility>

namespace vantorix::platform::linux {

// The capture thread's answer to whether its first picture came.
using FirstFrame = std::shared_ptr<std::promise<common::Result<void>>>;

// Starts `capture` on `thread` and waits for it to say whether its first picture came; `silence`
// is the failure when it says nothing within `answer_within`. A thread that failed is joined; on
// success the pipeline's sound starts, so that the file's time zero is that first picture's.
common::Result<void> start_capture_thread(std::jthread& thread, RecordingPipeline& pipeline,
                                          std::function<void(std::stop_token, FirstFrame)> capture,
                                          std::chrono::nanoseconds answer_within, std::string_view silence);

// Joins the capture thread, stops the sound and has the writer finish the file (it reports that
// as an event, on its own thread).
common::Result<void> stop_capture_thread(std::jthread& thread, RecordingPipeline& pipeline);

// Hands `change` (with a `taken_at` promise member) to the running capture thread through `slot`
// and waits until the thread took it, answering the instant of the first frame that shows it. A
// change still waiting at `deadline` is withdrawn: the stream shows what it showed.
template <typename Change>
common::Result<MonotonicClock::time_point> hand_to_capture_thread(const std::jthread& thread,
                                                                  common::Guarded<std::optional<Change>>& slot,
                                                                  Change change, MonotonicClock::time_point deadline) {
  if (!thread.joinable()) return common::AppError::message("the capture does not run");
  auto taken_at = std::make_shared<std::promise<MonotonicClock::time_point>>();
  auto taken = taken_at->get_future();
  change.taken_at = std::move(taken_at);
  *slot.lock_ignoring_poison() = std::move(change);
  if (taken.wait_until(deadline) == std::future_status::ready) return taken.get();
  {
    auto waiting = slot.lock_ignoring_poison();
    if (waiting->has_value()) {
      waiting->reset();
      return common::AppError::message("the capture took no frame in time");
    }
  }
  return taken.get();  // taken just now: its instant is being set
}

}  // namespace vantorix::platform::linux
