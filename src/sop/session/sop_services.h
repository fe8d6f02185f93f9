#pragma once

#include "platform/accessibility.h"
#include "platform/input_monitoring.h"
#include "platform/key_events.h"
#include "platform/pointer.h"
#include "platform/screen_capture.h"
#include "platform/trash.h"
#include "sop/recognition/step_text.h"

#include <chrono>
#include <functional>
#include <memory>

namespace vantorix::sop {

// The platform services a SOP capture uses, chosen by the application at start-up. Never changed
// afterwards; every service is thread-safe itself.
struct SopServices {
  std::shared_ptr<platform::ScreenCapture> capture;
  std::shared_ptr<platform::Pointer> pointer;
  std::shared_ptr<platform::KeyEvents> input;
  std::shared_ptr<platform::InputMonitoring> input_monitoring;
  std::shared_ptr<platform::Accessibility> accessibility;
  std::shared_ptr<platform::Trash> trash;
  PngFileWriter write_png;
  TextRecognizer recognize_text;
  // The monotonic clock of every capture time; tests move it to reach deadlines.
  std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
};

}  // namespace vantorix::sop
