#include "app/commands/recording_commands.h"

#include "app/dispatch/command_binding.h"
#include "library/project/library.h"
#include "recording/capture_services.h"
#include "recording/display_list.h"
#include "recording/recorder.h"
#include "recording/screen_permission.h"
#include "recording/start_options.h"
#include "recording/start_recording.h"
#include "settings/keystroke_settings_store.h"

#include <utility>

namespace vantorix::app::commands {
namespace {

using common::Guarded;
using recording::CaptureServices;
using recording::Recorder;

// The keystroke settings are part of the command's contract: they will drive the key log, which
// is not recorded yet.
auto start_recording(const library::Library& library, Guarded<Recorder>& recorder,
                     Guarded<settings::KeystrokeSettingsStore>&, const CaptureServices& services,
                     recording::StartOptions options) {
  return recording::start_recording(recorder, library, services, std::move(options));
}

auto list_displays(const CaptureServices& services) {
  return recording::list_capture_displays(*services.capture, *services.pointer);
}

bool screen_permission(const CaptureServices& services) {
  return recording::screen_permission(*services.capture, *services.pointer);
}

bool request_screen_permission(const CaptureServices& services) {
  return recording::request_screen_permission(*services.capture);
}

}  // namespace

std::vector<CommandSpec> recording_commands() {
  constexpr auto recorder = state<Recorder>("Recorder");
  constexpr auto services = service<CaptureServices>("CaptureServices");
  std::vector<CommandSpec> rows;
  rows.push_back(task("start_recording", &start_recording, state<library::Library>("Library"), recorder,
                      state<settings::KeystrokeSettingsStore>("KeystrokeSettingsState"), services,
                      arg<recording::StartOptions>("options"))
                     .blocking());
  rows.push_back(in_place("recording_state", &recording::recording_state, recorder));
  rows.push_back(task("list_displays", &list_displays, services).blocking());
  rows.push_back(task("screen_permission", &screen_permission, services).blocking());
  rows.push_back(task("request_screen_permission", &request_screen_permission, services).blocking());
  return rows;
}

}  // namespace vantorix::app::commands
