#pragma once

#include <string_view>

namespace vantorix::app {

inline constexpr int kFatalExitStatus = 101;
// The start-up ends with this and the reason when the application cannot be built.
inline constexpr std::string_view kBuildFailed = "error while building Vantorix Desktop";

// Writes the message and a newline to the standard error stream and ends the process with exit
// status 101 at once: no destructor runs, so no thread can hang the way out.
[[noreturn]] void fatal_stop(std::string_view message);

}  // namespace vantorix::app
