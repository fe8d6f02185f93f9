#pragma once

#include "app/startup/state_registry.h"

namespace vantorix::app {

// Whether something is being captured, so that restarting for an update or when idle must wait:
// a recording runs (or the recorder cannot be locked), or a scrolling capture is stored.
// Thread-safe.
bool is_capture_busy(StateRegistry& states);

}  // namespace vantorix::app
