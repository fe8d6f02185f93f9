#pragma once

#include "platform/opener.h"

namespace vantorix::app::headless {

// Without a desktop there is no browser or file manager to hand anything to: the host log's
// line is the whole act, and every one succeeds.
// Thread-safe.
class HeadlessOpener final : public platform::Opener {
 public:
  common::Result<void> open_url(const std::string&) override { return {}; }
  common::Result<void> reveal(const std::vector<std::filesystem::path>&) override { return {}; }
};

}  // namespace vantorix::app::headless
