#pragma once

#include "platform/pointer.h"
#include "platform/screen_capture.h"

#include <memory>

namespace vantorix::recording {

// The platform services the recording commands use, chosen by the application at start-up.
// Managed state: commands copy the pointers under its guard and use the services unlocked, since
// both are thread-safe themselves. A running recording keeps what it uses alive.
struct CaptureServices {
  std::shared_ptr<platform::ScreenCapture> capture;
  std::shared_ptr<platform::Pointer> pointer;
};

}  // namespace vantorix::recording
