#pragma once

#include "common/result.h"

#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kSopPillWindow = "sop-pill";

// The floating SOP controls: the large setup form (380 × 330, permission step and errors, taking
// the focus) or the small capture bar (400 × 56, never taking the focus from the application the
// user works in). A new window is centred on the display under the pointer, 44 points below its
// top; an existing one is only resized and shown. Fails with "Could not show the SOP controls:
// {}".
// Main thread only.
common::Result<void> show_sop_pill(Application& app, bool large);
// Destroys the window when there is one; never fails.
void close_sop_pill(Application& app);

}  // namespace vantorix::app
