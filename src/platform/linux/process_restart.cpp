#include "platform/process_restart.h"

#include "platform/linux/running_executable.h"

#include <cstdio>
#include <cstdlib>

namespace vantorix::platform {

void restart_process(const std::vector<std::string>& command_line) {
  std::fflush(nullptr);
  // The link names the executable this process runs, wherever it was started from. Descriptors
  // opened close-on-exec (the servers' sockets, the host log) do not pass to the new run.
  const common::AppError failed = linux::run_in_place_of_process("/proc/self/exe", command_line);
  std::fprintf(stderr, "the application could not start again: %s\n", failed.display().c_str());
  std::exit(0);
}

}  // namespace vantorix::platform
