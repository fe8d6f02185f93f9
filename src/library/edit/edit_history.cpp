/*
 * Keeps the snapshots of each edit target in a file of its own. A change reads the list, puts its
 * snapshot first and writes the list back, under the same lock as the project's save. That
 * newest-first order is what lets the write drop the oldest by cutting the end.
 */
#include "library/edit/edit_history.h"

#include "common/atomic_file.h"
#include "common/clock.h"
#include "library/project/library_folder.h"
#include "library/project/project_id.h"
#include "library/project/user_text.h"
#include "library/versions/version_folder.h"

#include <cassert>
#include <utility>

namespace vantorix::library {

namespace fs = std::filesystem;
using common::Result;

Result<fs::path> edit_history_path(const fs::path& project_folder, const EditTarget& target) {
  if (target.is_main()) return project_folder / settings::kAgentHistoryFileName;
  auto folder = version_folder(project_folder, target.version_id());
  if (!folder) return folder.error();
  return *folder / settings::kAgentHistoryFileName;
}

std::vector<Snapshot> read_edit_history(const fs::path& project_folder, const EditTarget& target) {
  // A history only helps to go back; a damaged one must never stop an edit, so it reads as empty.
  auto path = edit_history_path(project_folder, target);
  // A malformed version id gives an empty list here, while write_edit_history reports it.
  if (!path) return {};
  return settings::load_history_file(*path).snapshots;
}

Result<void> write_edit_history(const Library& library, const LibraryLock& lock, const fs::path& project_folder,
                                const EditTarget& target, std::vector<Snapshot> snapshots) {
  assert(library.is_held(lock) && "a history is written inside the read-modify-write of its project");
  (void)lock;
  // The assert above vanishes in builds with NDEBUG, so holding the lock remains the caller's
  // duty.
  auto path = edit_history_path(project_folder, target);
  if (!path) return path.error();
  // Pushing onto a full list of 50 makes 51, and the cut removes the last, oldest one.
  if (snapshots.size() > kMaxSnapshots) snapshots.resize(kMaxSnapshots);
  if (auto prepared = prepare_library_folder(library, path->parent_path(), MissingLevels::Create); !prepared) {
    return prepared;
  }
  return common::write_file_atomic(*path, json::to_compact(settings::HistoryFile{std::move(snapshots)}));
}

// Must run before the new state is applied, as it records what the project holds at the time of
// the call. Without a `revision_after` the snapshot can be restored by its id but never undone.
Result<Snapshot> make_edit_snapshot(const Project& project, const EditTarget& target,
                                    std::optional<std::uint64_t> revision_after, std::string_view summary) {
  auto parts = current_edit_parts(project, target);
  if (!parts) return parts.error();
  Snapshot snapshot;
  snapshot.id = new_project_id();  // the same random UUID form as a project id
  snapshot.revision_before = parts->revision;
  snapshot.revision_after = revision_after;
  snapshot.summary = first_characters(summary, kMaxSummaryCharacters);
  snapshot.created_at = common::now_unix_ms();
  // JSON null marks a target that had no state, which undo and restore each handle in their own
  // way.
  snapshot.edit_state = std::move(parts->edit_state).value_or(json::Value());
  snapshot.zoom_effects = std::move(parts->zoom_effects);
  return snapshot;
}

void push_snapshot_first(std::vector<Snapshot>& snapshots, Snapshot snapshot) {
  snapshots.insert(snapshots.begin(), std::move(snapshot));
}

}  // namespace vantorix::library
