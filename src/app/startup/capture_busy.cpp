#include "app/startup/capture_busy.h"

#include "recording/recorder.h"

namespace vantorix::app {

// TODO: also busy while a SOP capture is active or a scrolling capture exists, once those
// subsystems keep their state here.
bool is_capture_busy(StateRegistry& states) {
  auto* recorder = states.find<recording::Recorder>();
  return recorder != nullptr && recording::is_recording(*recorder);
}

}  // namespace vantorix::app
