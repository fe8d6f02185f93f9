#pragma once

#include "platform/trash.h"

namespace vantorix::platform::linux {

// The freedesktop Trash through GIO: the home Trash for files on the home folder's file system,
// the file system's own Trash folder otherwise. GIO reads HOME and XDG_DATA_HOME once per process.
// Thread-safe.
class GioTrash final : public Trash {
 public:
  common::Result<void> move_to_trash(std::span<const std::filesystem::path> paths) override;
};

}  // namespace vantorix::platform::linux
