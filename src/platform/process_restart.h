#pragma once

#include <string>
#include <vector>

namespace vantorix::platform {

// Replaces the running process with a new run of its own executable with this command line
// (argv[0] first). Called after the exit path, when every thread but the caller has ended.
// When the executable cannot be run again the reason goes to standard error and the process
// ends with status 0, as the exit alone would have.
[[noreturn]] void restart_process(const std::vector<std::string>& command_line);

}  // namespace vantorix::platform
