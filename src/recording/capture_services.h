#pragma once

#include "common/guarded.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"

#include <memory>

namespace vantorix::recording {

// The platform services the recording commands use, chosen by the application at start-up.
// Never changed afterwards, and both services are thread-safe themselves, so the state registry
// holds it without a guard. A running recording keeps what it uses alive.
struct CaptureServices {
  using synchronisation = common::SynchronisesItself;

  std::shared_ptr<platform::ScreenCapture> capture;
  std::shared_ptr<platform::Pointer> pointer;
};

}  // namespace vantorix::recording
