#pragma once

#include "common/guarded.h"
#include "platform/opener.h"

#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// An opener that records what it was asked to open; the next call can be made to fail.
// Thread-safe.
class FakeOpener final : public Opener {
 public:
  common::Result<void> open_url(const std::string& url) override;
  common::Result<void> reveal(const std::vector<std::filesystem::path>& items) override;

  void fail_next(std::string reason);
  // The addresses opened, in order (failed calls left out).
  std::vector<std::string> opened_urls() const;
  // The items shown, one list a call.
  std::vector<std::vector<std::filesystem::path>> revealed() const;

 private:
  struct State {
    std::optional<std::string> next_failure;
    std::vector<std::string> urls;
    std::vector<std::vector<std::filesystem::path>> revealed;
  };
  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
