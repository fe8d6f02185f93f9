#pragma once

#include "common/result.h"

#include <string>
#include <vector>

namespace vantorix::platform {

// Starts other programs of the desktop (its settings application) without waiting for them:
// their end is reaped by the system, never by the caller.
// Thread-safe.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // argv[0] is looked up on PATH. Fails with the system's reason when the program cannot be
  // started; what it does afterwards is its own.
  virtual common::Result<void> start(const std::vector<std::string>& argv) = 0;
};

}  // namespace vantorix::platform
