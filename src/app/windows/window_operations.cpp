/*
 * Two small helpers that first check that the window exists and then drop the outcome of each
 * call.
 */
#include "app/windows/window_operations.h"

#include <string>
#include <vector>

namespace vantorix::app {

void apply_recorder_bar_level(Windows& windows, bool is_raised) {
  if (!windows.exists(kRecorderWindow)) return;
  (void)windows.set_level(kRecorderWindow, is_raised ? kRaisedRecorderBarLevel : kRestingRecorderBarLevel);
  // Follows the level change, as ordering works within the window's level.
  if (is_raised) (void)windows.order_front(kRecorderWindow);
}

void order_window_front(Windows& windows, std::string_view label) {
  if (windows.exists(label)) (void)windows.order_front(label);
}

}  // namespace vantorix::app
