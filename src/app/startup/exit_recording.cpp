#include "app/startup/exit_recording.h"

#include "library/project/library.h"
#include "recording/capture_services.h"
#include "recording/recorder.h"
#include "recording/stop_recording.h"

#include <cstdio>

namespace vantorix::app {

void stop_recording_on_exit(StateRegistry& states) {
  auto* recorder = states.find<recording::Recorder>();
  auto* library = states.find<library::Library>();
  auto* services = states.find<recording::CaptureServices>();
  if (recorder == nullptr || library == nullptr || services == nullptr) return;
  if (!recording::recording_state(*recorder)) return;
  // The project keeps the stop's sentence as its failure; the log line is for whoever ends us.
  if (auto stopped = recording::stop_recording(*recorder, *library, *services); !stopped) {
    std::fprintf(stderr, "[recording] the recording stopped at exit failed: %s\n", stopped.error().display().c_str());
  }
}

}  // namespace vantorix::app
