/*
 * Runs a capture function on the caller's thread object and keeps the pipeline's sound and file in
 * step with it. The first frame's outcome comes back through a shared promise, and sound starts
 * after a good one. Whether the thread is joinable is the sole running state, so a failed start
 * joins it before returning.
 */
#include "platform/linux/capture_thread.h"

#include <string>

namespace vantorix::platform::linux {

common::Result<void> start_capture_thread(std::jthread& thread, RecordingPipeline& pipeline,
                                          std::function<void(std::stop_token, FirstFrame)> capture,
                                          std::chrono::nanoseconds answer_within, std::string_view silence) {
  if (thread.joinable()) return common::AppError::message("the capture already runs");
  // This copy keeps the promise alive, so a capture that ends without answering shows up as
  // silence, not as a broken promise.
  auto first_frame = std::make_shared<std::promise<common::Result<void>>>();
  auto outcome = first_frame->get_future();
  thread =
      std::jthread([capture = std::move(capture), first_frame](std::stop_token stop) { capture(stop, first_frame); });
  if (outcome.wait_for(answer_within) != std::future_status::ready) {
    thread.request_stop();
    thread.join();
    return common::AppError::message(std::string(silence));
  }
  auto started = outcome.get();
  if (!started) {
    thread.join();  // it ends by itself after a failed first frame
    return started;
  }
  pipeline.start_sound();
  return {};
}

common::Result<void> stop_capture_thread(std::jthread& thread, RecordingPipeline& pipeline) {
  if (!thread.joinable()) return common::AppError::message("the capture does not run");
  thread.request_stop();
  // Joined before the pipeline finishes, so the capture thread has ended by then.
  thread.join();
  pipeline.stop_sound();
  pipeline.finish();
  return {};
}

}  // namespace vantorix::platform::linux
