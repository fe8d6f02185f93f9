#pragma once

#include "platform/dialogs.h"

#include <mutex>

namespace vantorix::platform::linux {

// The desktop's own file panels (GtkFileChooserNative, so a portal's chooser where one runs),
// shown on GLib's main loop, which must be running on the main thread; the caller waits for the
// answer on its own thread (the pool for blocking work). Panels asked for at once are shown one
// after another.
// Thread-safe; never call it from the main thread, which it waits for.
class GtkFileDialogs final : public Dialogs {
 public:
  common::Result<DialogAnswer> choose_folder(const FolderDialogOptions& options) override;
  common::Result<DialogAnswer> choose_save_location(const SaveDialogOptions& options) override;
  common::Result<DialogAnswer> choose_file(const OpenDialogOptions& options) override;

 private:
  std::mutex mutex_;  // held while a panel is up: one at a time
};

}  // namespace vantorix::platform::linux
