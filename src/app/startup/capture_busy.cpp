#include "app/startup/capture_busy.h"

#include "recording/recorder.h"
#include "screenshots/scroll/scroll_capture_state.h"
#include "sop/session/sop_capture.h"

namespace vantorix::app {

bool is_capture_busy(StateRegistry& states) {
  auto* recorder = states.find<recording::Recorder>();
  if (recorder != nullptr && recording::is_recording(*recorder)) return true;
  auto* capture = states.find<sop::SopCapture>();
  if (capture != nullptr && sop::sop_capture_active(*capture)) return true;
  auto* scrolling = states.find<screenshots::ScrollCaptureState>();
  return scrolling != nullptr && screenshots::has_scroll_capture(*scrolling);
}

}  // namespace vantorix::app
