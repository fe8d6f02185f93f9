#pragma once

#include "app/host/host_log.h"
#include "platform/opener.h"

#include <memory>

namespace vantorix::app {

// The desktop's opener with a host-log line for each act ({"op":"open","url"} and
// {"op":"reveal","paths":[…]}), written before the act is tried.
// Thread-safe, as the wrapped opener and the log are.
class LoggedOpener final : public platform::Opener {
 public:
  LoggedOpener(std::shared_ptr<platform::Opener> opener, HostLog log)
      : opener_(std::move(opener)), log_(std::move(log)) {}

  common::Result<void> open_url(const std::string& url) override;
  common::Result<void> reveal(const std::vector<std::filesystem::path>& items) override;

 private:
  std::shared_ptr<platform::Opener> opener_;
  HostLog log_;
};

}  // namespace vantorix::app
