#pragma once

#include "context/window_config.h"

#include <string_view>

namespace vantorix::app {

// A capture window that floats over everything: visible at once, undecorated, transparent,
// without shadow, on every workspace, not resizable by the user, taking the focus. Callers
// change what differs.
context::WindowConfig floating_window(std::string_view label, std::string_view fragment, std::string_view title,
                                      double x, double y, double width, double height);

}  // namespace vantorix::app
