#pragma once

#include "common/guarded.h"
#include "platform/dialogs.h"
#include "platform/media_files.h"

#include <memory>
#include <stop_token>
#include <utility>

namespace vantorix::library {

// The managed state of the local video imports: the desktop's file panels, the media file layer
// and the stop request that ends every running import when the application exits.
// Thread-safe: its parts are thread-safe themselves.
class ImportState {
 public:
  // The state registry holds it without a guard of its own.
  using synchronisation = common::SynchronisesItself;

  ImportState(std::shared_ptr<platform::Dialogs> dialogs, std::shared_ptr<platform::MediaFiles> media_files)
      : dialogs_(std::move(dialogs)), media_files_(std::move(media_files)) {}

  platform::Dialogs& dialogs() const { return *dialogs_; }
  platform::MediaFiles& media_files() const { return *media_files_; }

  // Requested when the application exits: running imports stop at their next packet or chunk,
  // and their projects stay "importing" for the start-up repair.
  std::stop_token exit_token() const { return exit_.get_token(); }
  void stop_for_exit() const { exit_.request_stop(); }

 private:
  std::shared_ptr<platform::Dialogs> dialogs_;         // shared with the other users of the panels
  std::shared_ptr<platform::MediaFiles> media_files_;  // shared with the platform services
  // mutable: requesting a stop is no change of the state's value; std::stop_source is thread-safe.
  mutable std::stop_source exit_;
};

}  // namespace vantorix::library
