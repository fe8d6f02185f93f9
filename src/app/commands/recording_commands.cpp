#include "app/commands/recording_commands.h"

#include "app/command_binding.h"
#include "library/library.h"
#include "recording/capture_services.h"
#include "recording/display_list.h"
#include "recording/recorder.h"
#include "recording/screen_permission.h"
#include "recording/start_options.h"
#include "recording/start_recording.h"

#include <utility>

namespace vantorix::app::commands {
namespace {

using common::Guarded;
using recording::CaptureServices;
using recording::Recorder;

// The services never change after start-up: the guard is held only to copy the two pointers, and
// the thread-safe services are used without it.
CaptureServices services_of(Guarded<CaptureServices>& services) { return *services.lock_ignoring_poison(); }

// The library synchronises itself (see library_commands.cpp); its guard is only passed through.
const library::Library& unguarded(Guarded<library::Library>& library) { return *library.lock_ignoring_poison(); }

auto start_recording(Guarded<Recorder>& recorder, Guarded<library::Library>& library,
                     Guarded<CaptureServices>& services, recording::StartOptions options) {
  return recording::start_recording(recorder, unguarded(library), services_of(services), std::move(options));
}

auto recording_state(Guarded<Recorder>& recorder) { return recording::recording_state(recorder); }

auto list_displays(Guarded<CaptureServices>& services) {
  const CaptureServices s = services_of(services);
  return recording::list_capture_displays(*s.capture, *s.pointer);
}

bool screen_permission(Guarded<CaptureServices>& services) {
  const CaptureServices s = services_of(services);
  return recording::screen_permission(*s.capture, *s.pointer);
}

bool request_screen_permission(Guarded<CaptureServices>& services) {
  return recording::request_screen_permission(*services_of(services).capture);
}

}  // namespace

std::vector<CommandSpec> recording_commands() {
  constexpr auto recorder = state<Recorder>("Recorder");
  constexpr auto services = state<CaptureServices>("CaptureServices");
  std::vector<CommandSpec> rows;
  rows.push_back(task("start_recording", &start_recording, recorder, state<library::Library>("Library"), services,
                      arg<recording::StartOptions>("options"))
                     .blocking());
  rows.push_back(in_place("recording_state", &recording_state, recorder));
  rows.push_back(task("list_displays", &list_displays, services).blocking());
  rows.push_back(task("screen_permission", &screen_permission, services).blocking());
  rows.push_back(task("request_screen_permission", &request_screen_permission, services).blocking());
  return rows;
}

}  // namespace vantorix::app::commands
