#pragma once

#include "common/guarded.h"
#include "platform/trash.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace vantorix::library {

// Held from before the read of a `project.json` to after its rename in a read-modify-write.
using LibraryLock = std::unique_lock<std::mutex>;

// The library's managed state: the folder that holds every project, the one lock that serialises
// every read-modify-write of a `project.json` (of any project), and the Trash that deleted
// projects go to. The lock guards a sequence of file operations, not memory: the file system is
// the only other state, and nothing is cached. Pure reads take no lock; they rely on the atomic
// rename of each save.
//
// The lock is not re-entrant. An exception leaving a holder releases it, and the next holder goes
// on: the files it guards are whole either way, since every save is atomic.
// Thread-safe: the library synchronises itself, so it can be used without any outer lock.
class Library {
 public:
  // The state registry holds it without a guard of its own.
  using synchronisation = common::SynchronisesItself;

  // `root` exists already, in its canonical form (prepare_library_root), and never changes.
  Library(std::filesystem::path root, std::shared_ptr<platform::Trash> trash)
      : root_(std::move(root)), trash_(std::move(trash)), mutex_(std::make_unique<std::mutex>()) {}

  const std::filesystem::path& root() const { return root_; }
  platform::Trash& trash() const { return *trash_; }

  // Blocks until no other read-modify-write runs. Take no other lock while holding it.
  [[nodiscard]] LibraryLock lock() const { return LibraryLock(*mutex_); }

  // Whether `lock` is a held lock of this library, for the functions that need it held.
  bool is_held(const LibraryLock& lock) const { return lock.owns_lock() && lock.mutex() == mutex_.get(); }

 private:
  std::filesystem::path root_;
  std::shared_ptr<platform::Trash> trash_;  // shared with the other subsystems that delete files
  // On the heap so that the state can move into the state registry at start-up; guards no data.
  std::unique_ptr<std::mutex> mutex_;
};

}  // namespace vantorix::library
