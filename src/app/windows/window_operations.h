#pragma once

#include "app/windows/windows.h"

#include <string_view>

// The window operations that other parts of the application share beyond showing the library.
// Each only tidies up: a failure leaves the window as it was and is not reported.
// Main thread only.
namespace vantorix::app {

inline constexpr std::string_view kRecorderWindow = "recorder";
// The recorder bar's stacking level: 4 while area pickers are open (raised, and brought to the
// front of its level without taking the focus), 3 at rest. Nothing when there is no bar.
inline constexpr int kRaisedRecorderBarLevel = 4;
inline constexpr int kRestingRecorderBarLevel = 3;
void apply_recorder_bar_level(Windows& windows, bool is_raised);

// Brings the window to the front of its level without taking the focus; nothing when it is gone.
void order_window_front(Windows& windows, std::string_view label);

}  // namespace vantorix::app
