#pragma once

#include "platform/clipboard.h"

namespace vantorix::platform::linux {

// The desktop's clipboard through GTK, set on GLib's main loop, which must be running on the main
// thread; the caller waits for it on its own thread. Files are offered as text/uri-list and as
// the file managers' "copied files" list, so they paste as files.
// Thread-safe; never call it from the main thread, which it waits for.
class GtkClipboard final : public Clipboard {
 public:
  common::Result<void> copy_files(std::span<const std::filesystem::path> files) override;
};

}  // namespace vantorix::platform::linux
