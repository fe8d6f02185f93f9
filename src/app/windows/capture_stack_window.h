#pragma once

#include "app/startup/application.h"
#include "context/window_config.h"
#include "screenshots/stack/stack_desktop.h"

#include <string_view>

namespace vantorix::app {

inline constexpr std::string_view kCaptureStackWindow = "capture-stack";
inline constexpr std::string_view kCaptureStackChangedEvent = "capture-stack-changed";

// The window "capture-stack" at `frame`: transparent, undecorated, not resizable, above normal
// windows on every workspace, without shadow, not taking the focus, acting on the first click.
context::WindowConfig capture_stack_window_config(const screenshots::StackWindowFrame& frame);

// The capture stack's view of the application: the capture services, the runtime's main thread,
// the windows and the events.
// Thread-safe as StackDesktop says; the application and the capture services outlive it.
class CaptureStackDesktop final : public screenshots::StackDesktop {
 public:
  // Fails when the capture services are not registered.
  static common::Result<CaptureStackDesktop> of(Application& app);

  platform::ScreenCapture& capture() override { return capture_; }
  platform::Pointer& pointer() override { return pointer_; }
  bool is_main_thread() const override { return app_.runtime().is_main_thread(); }
  // The work gets a copy of this desktop: the application and the capture services outlive it.
  void post_main(std::function<void(StackDesktop&)> work) override {
    app_.runtime().post_main([desktop = *this, work = std::move(work)]() mutable { work(desktop); });
  }
  void emit_stack_changed(const settings::CaptureStackChanged& view) override;
  void emit_recent_captures_changed() override;

  bool window_exists() override { return app_.windows().exists(kCaptureStackWindow); }
  common::Result<void> create_window(const screenshots::StackWindowFrame& frame) override;
  void place_window(const screenshots::StackWindowFrame& frame) override;
  void order_window_front() override;
  void destroy_window() override;

 private:
  CaptureStackDesktop(Application& app, platform::ScreenCapture& capture, platform::Pointer& pointer)
      : app_(app), capture_(capture), pointer_(pointer) {}

  Application& app_;
  platform::ScreenCapture& capture_;  // kept alive by the registered capture services
  platform::Pointer& pointer_;
};

}  // namespace vantorix::app
