#pragma once

#include "platform/input_monitoring.h"

namespace vantorix::platform::linux {

// On X11 every client of the display may select key events of the root window through XInput2:
// there is no consent to ask for, so access is always there.
// Thread-safe: holds no state.
class X11InputMonitoring final : public InputMonitoring {
 public:
  bool has_access() override { return true; }
  void request_access() override {}
};

}  // namespace vantorix::platform::linux
