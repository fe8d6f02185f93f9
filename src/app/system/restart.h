#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "recording/recorder.h"

#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kStopTheRecordingFirst = "Stop the recording first";

// Restarts the application through its exit path, unless a recording is held (or the recorder
// cannot be locked): "Stop the recording first". A guide or scrolling capture does not hold it
// back. Main thread only.
common::Result<void> restart_app(Application& app, common::Guarded<recording::Recorder>& recorder);

}  // namespace vantorix::app
