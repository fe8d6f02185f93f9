#pragma once

#include "platform/process_launcher.h"

namespace vantorix::platform::linux {

// Starts programs with GLib's spawn, detached through an intermediate child, so that their end is
// reaped by the system and no zombie is left behind. The application's descriptors are not
// inherited.
// Thread-safe.
class GlibProcessLauncher final : public ProcessLauncher {
 public:
  common::Result<void> start(const std::vector<std::string>& argv) override;
};

}  // namespace vantorix::platform::linux
