#pragma once

#include "platform/process_launcher.h"

namespace vantorix::app::headless {

// Without a desktop there is nobody to see another program: the host log's line is the whole
// act, and every start succeeds.
// Thread-safe.
class HeadlessProcessLauncher final : public platform::ProcessLauncher {
 public:
  common::Result<void> start(const std::vector<std::string>&) override { return {}; }
};

}  // namespace vantorix::app::headless
