/*
 * Asks the recorder before it restarts the application, so a refusal returns its message with the
 * application still running untouched.
 */
#include "app/system/restart.h"

#include "app/startup/application.h"
#include "recording/recorder.h"

#include <string>

namespace vantorix::app {

common::Result<void> restart_app(Application& app, common::Guarded<recording::Recorder>& recorder) {
  if (recording::is_recording(recorder)) return common::AppError::message(std::string(kStopTheRecordingFirst));
  app.restart();
  return {};
}

}  // namespace vantorix::app
