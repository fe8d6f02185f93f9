#pragma once

#include "common/guarded.h"
#include "platform/dialogs.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>

namespace vantorix::library {

// The export state of one run: whether the interface says an export is running (the main window's
// close handling and the update installer read it), the folders the user picked with the folder
// panel (only those may be saved into), and the desktop's file panels. Nothing of it is stored:
// after a restart the user picks the folders again.
//
// The state synchronises itself, so it can be used without any outer lock: the busy flag is one
// atomic, read without a lock; the folders sit behind their own mutex, held for one membership
// test or one insertion, never across file work.
// Thread-safe.
class ExportState {
 public:
  // The state registry holds it without a guard of its own.
  using synchronisation = common::SynchronisesItself;

  explicit ExportState(std::shared_ptr<platform::Dialogs> dialogs)
      : dialogs_(std::move(dialogs)), shared_(std::make_unique<Shared>()) {}

  platform::Dialogs& dialogs() const { return *dialogs_; }

  // The last value written wins; there is no counting of overlapping runs.
  void set_busy(bool is_busy) { shared_->is_busy.exchange(is_busy); }
  bool is_busy() const { return shared_->is_busy.load(); }

  // Remembers a folder in canonical form. False when the folders' lock is unusable (a holder
  // failed): the folder is then not remembered.
  bool remember_folder(const std::filesystem::path& canonical_folder);
  // Whether the folder, compared component by component, is one of those remembered. False when
  // the folders' lock is unusable.
  bool is_chosen(const std::filesystem::path& folder) const;

 private:
  struct Shared {
    std::atomic<bool> is_busy = false;
    common::Guarded<std::set<std::filesystem::path>> chosen_folders;
  };

  std::shared_ptr<platform::Dialogs> dialogs_;  // shared with the other users of the panels
  // On the heap so that the state can move into the state registry at start-up.
  std::unique_ptr<Shared> shared_;
};

// Whether an export is running, for the readers that may find no export state at all (a missing
// state counts as no export running).
inline bool is_export_running(const ExportState* state) { return state != nullptr && state->is_busy(); }

}  // namespace vantorix::library
