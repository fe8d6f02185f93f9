#include "app/shortcuts/application_shortcut_targets.h"

#include "app/startup/application.h"
#include "app/text_capture/text_capture_task.h"
#include "app/windows/recorder_window.h"
#include "recording/recorder.h"
#include "sop/session/capture_finish.h"
#include "sop/session/session_start.h"
#include "sop/session/sop_capture.h"

namespace vantorix::app {

ShortcutTargets application_shortcut_targets(Application& app) {
  ShortcutTargets targets;
  targets.is_recording = [&app] {
    auto* recorder = app.states().find<recording::Recorder>();
    return recorder != nullptr && recording::is_recording(*recorder);
  };
  targets.create_recorder_window = [&app] { return create_recorder_window(app); };
  targets.is_recorder_visible = [&app] { return is_recorder_visible(app); };
  targets.open_recorder_bar = [&app] { return open_recorder_bar(app, std::nullopt); };
  targets.show_recorder_window = [&app](std::string_view mode) { return show_recorder_window(app, mode); };
  targets.is_sop_capture_active = [&app] {
    auto* capture = app.states().find<sop::SopCapture>();
    return capture != nullptr && sop::sop_capture_active(*capture);
  };
  targets.sop_without_accessibility = [&app] {
    auto* capture = app.states().find<sop::SopCapture>();
    if (capture == nullptr) return false;
    auto published = capture->published().lock();
    return !published.is_poisoned() && published->phase == sop::SopCapturePhase::Permission;
  };
  targets.start_sop_capture = [&app](bool without_accessibility) -> common::Result<void> {
    auto* capture = app.states().find<sop::SopCapture>();
    if (capture == nullptr) return {};
    auto started = sop::start_sop_capture_session(*capture, without_accessibility);
    if (!started) return started.error();
    return {};
  };
  targets.show_sop_capture_error = [&app](const common::AppError& error) {
    if (auto* capture = app.states().find<sop::SopCapture>()) sop::show_sop_capture_error(*capture, error);
  };
  targets.finish_sop_capture = [&app]() -> common::Result<void> {
    auto* capture = app.states().find<sop::SopCapture>();
    if (capture == nullptr) return {};
    auto finished = sop::open_captured_sop(*capture);
    if (!finished) return finished.error();
    return {};
  };
  targets.start_text_capture = [&app] { return start_text_capture(app); };
  return targets;
}

}  // namespace vantorix::app
