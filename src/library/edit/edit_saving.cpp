/*
 * Saves what the editor sends for the main edit or a version. Both public functions choose a
 * target and go through save_and_describe to save_editor_edits, which does the whole
 * read-modify-write under the lock. When the editor's base revision is out of date, the save is
 * refused, or on request goes through after the replaced state is put into the target's history.
 * Ordinary saves leave the history alone, yet they move the revision on, so an earlier agent edit
 * can no longer be undone directly.
 */
#include "library/edit/edit_saving.h"

#include "library/edit/edit_history.h"
#include "library/edit/edit_state_migration.h"
#include "library/edit/edit_target.h"
#include "library/project/project_store.h"
#include "library/versions/version_rules.h"

#include <string>
#include <utility>

namespace vantorix::library {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

namespace {

// Matters only when a base revision is given and differs from the stored one.
enum class OnConflict { Refuse, Overwrite };

// Keeps the state an overwrite is about to replace in the target's history.
Result<void> record_replaced_snapshot(const Library& library, const LibraryLock& lock, const fs::path& folder,
                                      const Project& project, const EditTarget& target) {
  // No `revision_after` is given, so undo never takes this snapshot for an agent edit; it comes
  // back only through a restore by id.
  auto snapshot = make_edit_snapshot(project, target, std::nullopt, kReplacedFromEditor);
  if (!snapshot) return snapshot.error();
  std::vector<Snapshot> history = read_edit_history(folder, target);
  push_snapshot_first(history, *std::move(snapshot));
  return write_edit_history(library, lock, folder, target, std::move(history));
}

// Unlike an agent edit, this does not compare the new state with the stored one: an identical
// state is saved again.
Result<Project> save_editor_edits(const Library& library, std::string_view id, const EditTarget& target,
                                  const common::json::Value& edit_state, std::vector<common::json::Value> zoom_effects,
                                  std::optional<std::uint64_t> base_revision, OnConflict on_conflict) {
  if (!edit_state.is_object()) return AppError::message(std::string(kInvalidEditState));
  common::json::Value upgraded = upgrade_edit_state(edit_state);
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();

  const LibraryLock lock = library.lock();
  auto project = read_project_file(library, id);
  if (!project) return project.error();
  auto current = current_edit_parts(*project, target);
  if (!current) return current.error();
  // With the project at 6 and the editor at 4, Refuse answers with both numbers, and Overwrite
  // first keeps the state of revision 6. Without a base revision there is no check, and nothing is
  // kept.
  if (base_revision && *base_revision != current->revision) {
    if (on_conflict == OnConflict::Refuse) {
      return AppError::message(changed_outside_editor(current->revision, *base_revision));
    }
    // Has to come before apply_edit_state, which replaces the state being kept. If the history
    // cannot be written, the save stops with `project.json` untouched.
    if (auto kept = record_replaced_snapshot(library, lock, *folder, *project, target); !kept) return kept.error();
  }
  if (auto applied = apply_edit_state(*project, target, std::move(upgraded), std::move(zoom_effects)); !applied) {
    return applied.error();
  }
  if (auto saved = save_project_json(library, lock, *project); !saved) return saved.error();
  return project;
}

Result<ProjectEntry> save_and_describe(const Library& library, std::string_view id, const EditTarget& target,
                                       const common::json::Value& edit_state,
                                       std::vector<common::json::Value> zoom_effects,
                                       std::optional<std::uint64_t> base_revision, std::optional<bool> overwrite) {
  // Leaving `overwrite` out means refusing, so replacing a newer state needs an explicit true.
  const OnConflict on_conflict = overwrite.value_or(false) ? OnConflict::Overwrite : OnConflict::Refuse;
  auto project =
      save_editor_edits(library, id, target, edit_state, std::move(zoom_effects), base_revision, on_conflict);
  if (!project) return project.error();
  // Runs after the lock is released; an error here does not take the save back.
  return build_project_entry(library, *std::move(project));
}

}  // namespace

// The stored revision comes first, the editor's second; swapped, the message would still read well
// but be wrong.
std::string changed_outside_editor(std::uint64_t stored_revision, std::uint64_t base_revision) {
  return "This project changed outside the editor (now at revision " + std::to_string(stored_revision) +
         ", the editor has " + std::to_string(base_revision) + ").";
}

Result<ProjectEntry> save_project_edits(const Library& library, std::string_view id,
                                        const common::json::Value& edit_state,
                                        std::vector<common::json::Value> zoom_effects,
                                        std::optional<std::uint64_t> base_revision, std::optional<bool> overwrite) {
  return save_and_describe(library, id, EditTarget::main_edit(), edit_state, std::move(zoom_effects), base_revision,
                           overwrite);
}

Result<ProjectEntry> save_version_edits(const Library& library, std::string_view id, std::string_view version_id,
                                        const common::json::Value& edit_state,
                                        std::vector<common::json::Value> zoom_effects,
                                        std::optional<std::uint64_t> base_revision, std::optional<bool> overwrite) {
  // Only kMainVersionId selects the main edit here. An empty id is passed on as a version id,
  // whereas the agents' version argument takes empty as Main.
  const EditTarget target =
      version_id == kMainVersionId ? EditTarget::main_edit() : EditTarget::version(std::string(version_id));
  return save_and_describe(library, id, target, edit_state, std::move(zoom_effects), base_revision, overwrite);
}

}  // namespace vantorix::library
