#pragma once

#include "app/host/host_log.h"
#include "platform/process_launcher.h"

#include <memory>

namespace vantorix::app {

// Starts programs through the desktop's launcher with a host-log line for each
// ({"op":"process","argv":[…]}), written before the start is tried.
// Thread-safe, as the wrapped launcher and the log are.
class LoggedProcessLauncher final : public platform::ProcessLauncher {
 public:
  LoggedProcessLauncher(std::shared_ptr<platform::ProcessLauncher> launcher, HostLog log)
      : launcher_(std::move(launcher)), log_(std::move(log)) {}

  common::Result<void> start(const std::vector<std::string>& argv) override;

 private:
  std::shared_ptr<platform::ProcessLauncher> launcher_;
  HostLog log_;
};

}  // namespace vantorix::app
