#include "app/commands/sop_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/startup/application.h"
#include "sop/session/capture_finish.h"
#include "sop/session/session_start.h"
#include "sop/session/sop_capture.h"

namespace vantorix::app::commands {
namespace {

// The commands that the interface's contract gives no state object reach it through the
// application; it is registered at start-up, so a missing one is a program error.
sop::SopCapture& capture_of(Application& app) { return *app.states().find<sop::SopCapture>(); }

common::Result<sop::SopCaptureState> start(Application& app, std::optional<bool> without_accessibility) {
  return sop::start_sop_capture(capture_of(app), without_accessibility);
}
common::Result<bool> request_accessibility(Application& app) { return sop::request_sop_accessibility(capture_of(app)); }
common::Result<bool> request_input_monitoring(Application& app) {
  return sop::request_sop_input_monitoring(capture_of(app));
}
common::Result<std::optional<std::string>> finish(Application& app) { return sop::open_captured_sop(capture_of(app)); }
common::Result<void> discard(Application& app) { return sop::discard_sop_capture_command(capture_of(app)); }

}  // namespace

std::vector<CommandSpec> sop_commands() {
  constexpr auto capture = state<sop::SopCapture>("SopCapture");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("sop_capture_state", &sop::sop_capture_state, capture));
  rows.push_back(in_place("start_sop_capture", &start, application, optional_arg<bool>("withoutAccessibility")));
  rows.push_back(in_place("request_sop_accessibility", &request_accessibility, application));
  rows.push_back(in_place("request_sop_input_monitoring", &request_input_monitoring, application));
  rows.push_back(in_place("pause_sop_capture", &sop::pause_sop_capture, capture, arg<bool>("paused")));
  rows.push_back(in_place("delete_last_sop_step", &sop::delete_last_sop_step, capture));
  // Both wait for the capture's threads to drain, up to 6 s of text recognition.
  rows.push_back(task("finish_sop_capture", &finish, application).blocking());
  rows.push_back(task("discard_sop_capture", &discard, application).blocking());
  rows.push_back(in_place("sop_settings", &sop::sop_settings, capture));
  rows.push_back(
      in_place("save_sop_settings", &sop::save_sop_settings, capture, arg<settings::SopSettings>("settings")));
  return rows;
}

}  // namespace vantorix::app::commands
