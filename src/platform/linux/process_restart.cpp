#include "platform/process_restart.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vantorix::platform {

void restart_process(const std::vector<std::string>& command_line) {
  std::vector<char*> argv;
  argv.reserve(command_line.size() + 1);
  for (const auto& argument : command_line) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  // The link names the executable this process runs, wherever it was started from. Descriptors
  // opened close-on-exec (the servers' sockets, the host log) do not pass to the new run.
  execv("/proc/self/exe", argv.data());
  std::fprintf(stderr, "the application could not start again: %s\n", std::strerror(errno));
  std::exit(0);
}

}  // namespace vantorix::platform
