#pragma once

#include <filesystem>
#include <mutex>

namespace vantorix::library {

// Held from before the read of a `project.json` to after its rename in a read-modify-write.
using LibraryLock = std::unique_lock<std::mutex>;

// The library's managed state: the folder that holds every project and the one lock that
// serialises every read-modify-write of a `project.json`, of any project. The lock guards a
// sequence of file operations, not memory: the file system is the only other state, and nothing
// is cached. Pure reads take no lock; they rely on the atomic rename of each save.
//
// The lock is not re-entrant. An exception leaving a holder releases it, and the next holder goes
// on: the files it guards are whole either way, since every save is atomic.
// Thread-safe.
class Library {
 public:
  // `root` exists already (prepare_library_root) and never changes.
  explicit Library(std::filesystem::path root) : root_(std::move(root)) {}
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Blocks until no other read-modify-write runs. Take no other lock while holding it.
  [[nodiscard]] LibraryLock lock() const { return LibraryLock(mutex_); }

  // Whether `lock` is a held lock of this library, for the functions that need it held.
  bool is_held(const LibraryLock& lock) const { return lock.owns_lock() && lock.mutex() == &mutex_; }

 private:
  std::filesystem::path root_;
  mutable std::mutex mutex_;  // guards no data
};

}  // namespace vantorix::library
