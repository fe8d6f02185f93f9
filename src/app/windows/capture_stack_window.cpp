/*
 * Carries out the capture stack's wishes for its one window and sends out word of changed
 * captures. A desktop comes from `of`, which ties it to the application and the registered
 * services; after that, its window and event calls go through the application by label, so no
 * window handle is kept here. Creation hands its error to the caller, while sizing, placing,
 * raising and destroying only log theirs.
 */
#include "app/windows/capture_stack_window.h"

#include "app/tray/tray.h"
#include "app/windows/floating_window.h"
#include "common/json/json.h"
#include "recording/capture_services.h"

#include <cstdio>
#include <string>

namespace vantorix::app {

namespace {

constexpr std::string_view kCaptureStackTitle = "Captures";

// Ends the error path of the void overrides: the failure goes to stderr and the caller carries on.
// `%.*s` takes the length because a string_view need not end in a null byte.
void log_failure(std::string_view what, const common::Result<void>& done) {
  if (!done) {
    std::fprintf(stderr, "[capture-stack] %.*s: %s\n", static_cast<int>(what.size()), what.data(),
                 done.error().display().c_str());
  }
}

}  // namespace

context::WindowConfig capture_stack_window_config(const screenshots::StackWindowFrame& frame) {
  context::WindowConfig config = floating_window(kCaptureStackWindow, kCaptureStackWindow, kCaptureStackTitle, frame.x,
                                                 frame.y, frame.width, frame.height);
  // Must follow the floating_window call, which switches the focus on.
  config.focus = false;
  config.accepts_first_mouse = true;
  return config;
}

common::Result<CaptureStackDesktop> CaptureStackDesktop::of(Application& app) {
  auto* services = app.states().find<recording::CaptureServices>();
  // Both pointers are checked because the desktop stores references, which cannot be null.
  if (services == nullptr || !services->capture || !services->pointer) {
    return common::AppError::message("The capture services are unavailable");
  }
  return CaptureStackDesktop(app, *services->capture, *services->pointer);
}

void CaptureStackDesktop::emit_stack_changed(const settings::CaptureStackChanged& view) {
  app_.events().emit_to(kCaptureStackWindow, kCaptureStackChangedEvent, common::json::to_value(view));
}

void CaptureStackDesktop::emit_recent_captures_changed() {
  // Unlike the stack's own change, this goes to every window and carries null.
  app_.events().emit(kRecentCapturesChangedEvent, common::json::Value());
}

common::Result<void> CaptureStackDesktop::create_window(const screenshots::StackWindowFrame& frame) {
  return app_.windows().create(capture_stack_window_config(frame));
}

void CaptureStackDesktop::place_window(const screenshots::StackWindowFrame& frame) {
  Windows& windows = app_.windows();
  // A failed resize does not stop the move; each is logged by itself.
  log_failure("window not sized", windows.set_size(kCaptureStackWindow, frame.width, frame.height));
  log_failure("window not placed", windows.set_position(kCaptureStackWindow, frame.x, frame.y));
}

void CaptureStackDesktop::order_window_front() {
  log_failure("window not raised", app_.windows().order_front(kCaptureStackWindow));
}

void CaptureStackDesktop::destroy_window() {
  log_failure("window not closed", app_.windows().destroy(kCaptureStackWindow));
}

}  // namespace vantorix::app
