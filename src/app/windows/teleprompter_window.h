#pragma once

#include "common/result.h"

#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kTeleprompterWindow = "teleprompter";
inline constexpr std::string_view kCouldNotOpenTeleprompter = "Could not open the teleprompter: ";

// The floating script reader. Built on first use near the top of the main display, then only
// shown and hidden, so its page keeps the script and the take.
// Main thread only.

// Shows the teleprompter, building it when there is none, with the focus only when `focus` is
// true; an existing window keeps its place and size. Fails with "Could not open the
// teleprompter: {}" when it cannot be built.
common::Result<void> show_teleprompter(Application& app, bool focus);

// Hides the teleprompter when it exists; never fails.
void hide_teleprompter(Application& app);

}  // namespace vantorix::app
