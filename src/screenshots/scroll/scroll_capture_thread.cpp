#include "screenshots/scroll/scroll_capture_thread.h"

#include "platform/thread_name.h"
#include "screenshots/scroll/stitch_scroll_capture.h"

#include <exception>
#include <stop_token>
#include <system_error>
#include <utility>

namespace vantorix::screenshots {
namespace {

constexpr std::string_view kThreadName = "scroll-capture";

}  // namespace

common::Result<ScrollCaptureThread> ScrollCaptureThread::start(const settings::CaptureSource& source,
                                                               platform::Rect area, ScrollCaptureServices services) {
  auto flags = std::make_shared<ScrollCaptureFlags>();
  std::promise<std::optional<StitchState>> promise;
  auto result = promise.get_future();
  try {
    std::jthread thread([flags, source, area, services = std::move(services),
                         promise = std::move(promise)](std::stop_token stop) mutable {
      platform::name_current_thread(kThreadName);
      // A stop of the thread (its owner letting it go or going itself) is a stop of the loop.
      std::stop_callback stops_loop(stop, [&flags] { flags->stop_requested.store(true); });
      try {
        ScreenStitchDevices devices(source, std::move(services), stop);
        promise.set_value(stitch_scroll_capture({area, flags->stop_requested, flags->auto_scroll}, devices));
      } catch (...) {
        promise.set_exception(std::current_exception());
      }
    });
    return ScrollCaptureThread(std::move(flags), std::move(result), std::move(thread));
  } catch (const std::system_error& failure) {
    return common::AppError::message(failure.what());
  }
}

void ScrollCaptureThread::request_stop() {
  flags_->stop_requested.store(true);
  thread_.request_stop();
}

std::optional<StitchState> ScrollCaptureThread::join() {
  if (thread_.joinable()) thread_.join();
  try {
    return result_.get();
  } catch (...) {
    // A loop that ended by a fault left nothing that can be trusted to be whole.
    return std::nullopt;
  }
}

}  // namespace vantorix::screenshots
