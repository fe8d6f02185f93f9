#pragma once

#include "platform/clipboard.h"

namespace vantorix::platform::linux {

// The desktop's clipboard through GTK, set on GLib's main loop, which must be running on the main
// thread; the caller waits for it on its own thread. Files are offered as text/uri-list and as
// the file managers' "copied files" list, so they paste as files.
// Thread-safe. From the main thread a write is done at once; from any other it waits for the
// main loop.
class GtkClipboard final : public Clipboard {
 public:
  common::Result<void> copy_files(std::span<const std::filesystem::path> files) override;
  common::Result<void> copy_text(std::string_view text) override;
  common::Result<void> copy_image(const Image& image) override;
};

}  // namespace vantorix::platform::linux
