#pragma once

#include "support/child_process.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

// Timing the programs that benchmarks measure the application against.
namespace vantorix::bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The wall time of one run of the program to its end; throws when it cannot start or fails.
inline double run_seconds(const std::vector<std::string>& command) {
  test_support::ChildProcess child;
  const auto start = Clock::now();
  if (!child.start(command)) throw std::runtime_error("could not start " + command.front());
  const auto exit = child.wait_for_exit();
  const double seconds = seconds_since(start);
  if (!exit || exit->exit_code != 0) throw std::runtime_error(command.front() + " failed");
  return seconds;
}

}  // namespace vantorix::bench
