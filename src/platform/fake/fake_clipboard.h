#pragma once

#include "common/guarded.h"
#include "platform/clipboard.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// A clipboard that keeps what it was given; the next write can be made to fail.
// Thread-safe.
class FakeClipboard final : public Clipboard {
 public:
  common::Result<void> copy_files(std::span<const std::filesystem::path> files) override;

  void fail_next(std::string reason);
  // Every successful write, in order.
  std::vector<std::vector<std::filesystem::path>> writes() const;

 private:
  struct State {
    std::optional<std::string> next_failure;
    std::vector<std::vector<std::filesystem::path>> writes;
  };
  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
