#pragma once

#include "common/result.h"

#include <filesystem>
#include <span>

namespace vantorix::platform {

// The user's Trash: files and folders moved there can be restored by the user.
// Thread-safe: calls are independent.
class Trash {
 public:
  virtual ~Trash() = default;

  // Moves each path, as it is (a link itself, not its target), in order; the first failure stops
  // and is returned as a message holding the Trash's own description, for the caller to put into
  // its sentence. Paths moved before it stay in the Trash.
  virtual common::Result<void> move_to_trash(std::span<const std::filesystem::path> paths) = 0;
};

}  // namespace vantorix::platform
