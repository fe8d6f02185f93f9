#include "support/busy_processes.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace vantorix::test_support {
namespace {

[[noreturn]] void spin_forever() {
  // A compiler's working set is larger than the caches; walking it keeps the memory busy too.
  std::vector<std::uint32_t> memory(std::size_t{4} << 20);
  for (std::uint32_t value = 1;; value = value * 1664525u + 1013904223u) {
    memory[value % memory.size()] += value;
  }
}

}  // namespace

BusyProcesses::BusyProcesses(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      spin_forever();
    }
    if (pid > 0) pids_.push_back(pid);
  }
}

BusyProcesses::~BusyProcesses() {
  for (const pid_t pid : pids_) kill(pid, SIGKILL);
  for (const pid_t pid : pids_) waitpid(pid, nullptr, 0);
}

}  // namespace vantorix::test_support
