#include "app/startup/capture_busy.h"

#include "recording/recorder.h"
#include "sop/session/sop_capture.h"

namespace vantorix::app {

// TODO: also busy while a scrolling capture exists, once that subsystem keeps its state here.
bool is_capture_busy(StateRegistry& states) {
  auto* recorder = states.find<recording::Recorder>();
  if (recorder != nullptr && recording::is_recording(*recorder)) return true;
  auto* capture = states.find<sop::SopCapture>();
  return capture != nullptr && sop::sop_capture_active(*capture);
}

}  // namespace vantorix::app
