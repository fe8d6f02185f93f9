#pragma once

#include <sys/types.h>

#include <cstddef>
#include <vector>

namespace vantorix::test_support {

// Processes that keep processors busy, as the compilers of a parallel build do: each spins over a
// few megabytes of memory at normal priority until the object goes, which kills them (and so does
// this process's death).
class BusyProcesses {
 public:
  explicit BusyProcesses(std::size_t count);
  BusyProcesses(const BusyProcesses&) = delete;
  BusyProcesses& operator=(const BusyProcesses&) = delete;
  ~BusyProcesses();

  std::size_t size() const { return pids_.size(); }

 private:
  std::vector<pid_t> pids_;
};

}  // namespace vantorix::test_support
