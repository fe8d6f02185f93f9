#pragma once

#include "common/guarded.h"
#include "platform/trash.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// A Trash that is a folder of the test's: each path is renamed into it (as "<n> <name>", n
// counting from 1), so the path is gone as with the real Trash. Records every path it was asked
// to move; the next call can be made to fail with a given description.
// Thread-safe.
class FakeTrash final : public Trash {
 public:
  // `folder` exists and lies on the same file system as the paths to move.
  explicit FakeTrash(std::filesystem::path folder) : folder_(std::move(folder)) {}

  common::Result<void> move_to_trash(std::span<const std::filesystem::path> paths) override;

  // Script: the next call moves nothing and fails with this description.
  void fail_next(std::string description);
  // Observe: every path asked for, in order, failed calls included.
  std::vector<std::filesystem::path> requested() const;
  // Where the paths that were moved are now, in order.
  std::vector<std::filesystem::path> trashed() const;

 private:
  struct State {
    std::optional<std::string> next_failure;
    std::vector<std::filesystem::path> requested;
    std::vector<std::filesystem::path> trashed;
  };

  const std::filesystem::path folder_;
  // mutable: the observers lock it too.
  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
