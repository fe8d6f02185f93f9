#pragma once

#include "common/guarded.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vantorix::cloud {

// One turn per draft folder for the work that reads `cloud.json`, talks to the backend and writes
// the file back (the upload start, an image's registration, a save): two windows, or a window and
// a local agent, on one guide take turns, so that no registration or revision is written over by
// an answer that was computed from an older link. Different guides never wait for each other.
// A turn guards no memory, only that sequence, and is the one lock held across network calls.
// In the state registry. Thread-safe.
class GuideUploadTurns {
 public:
  using synchronisation = common::SynchronisesItself;

  // Held while alive; the next caller of the same folder waits for it.
  class [[nodiscard]] Turn {
   public:
    explicit Turn(std::shared_ptr<std::mutex> folder_mutex)
        : folder_mutex_(std::move(folder_mutex)), held_(*folder_mutex_) {}

   private:
    std::shared_ptr<std::mutex> folder_mutex_;  // kept alive by this turn and the table
    std::unique_lock<std::mutex> held_;
  };

  // Waits for the folder's earlier turn to end.
  Turn take(const std::filesystem::path& draft_folder);

 private:
  using FolderTable = common::Guarded<std::map<std::string, std::shared_ptr<std::mutex>>>;
  // Entries whose mutex nobody holds are dropped on the next take, so the table stays small.
  // On the heap so that the object can move into the state registry.
  std::unique_ptr<FolderTable> folders_ = std::make_unique<FolderTable>();
};

}  // namespace vantorix::cloud
