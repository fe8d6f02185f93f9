#include "cloud/sharing/guides/guide_turns.h"

#include <iterator>

namespace vantorix::cloud {

GuideUploadTurns::Turn GuideUploadTurns::take(const std::filesystem::path& draft_folder) {
  std::shared_ptr<std::mutex> folder_mutex;
  {
    // Only a table update happens under this lock; a poisoned table is still a sound map.
    auto folders = folders_->lock_ignoring_poison();
    for (auto entry = folders->begin(); entry != folders->end();) {
      entry = entry->second.use_count() == 1 ? folders->erase(entry) : std::next(entry);
    }
    auto& slot = (*folders)[draft_folder.lexically_normal().string()];
    if (!slot) slot = std::make_shared<std::mutex>();
    folder_mutex = slot;
  }
  return Turn(std::move(folder_mutex));
}

}  // namespace vantorix::cloud
