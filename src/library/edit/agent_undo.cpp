/*
 * Takes back the newest agent edit by putting its snapshot's state in place as a new revision, so
 * revision numbers never go backwards. The checks and both writes happen in undo_under_lock; the
 * event and the reply follow once its lock is gone.
 */
#include "library/edit/agent_undo.h"

#include "library/edit/edit_history.h"
#include "library/edit/edit_target.h"
#include "library/project/project_store.h"

#include <utility>

namespace vantorix::library {

using common::AppError;
using common::Result;

namespace {

struct UndoOutcome {
  Project project;
  std::string summary;
};

Result<UndoOutcome> undo_under_lock(const Library& library, std::string_view id, const EditTarget& target) {
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();
  const LibraryLock lock = library.lock();
  auto project = read_project_file(library, id);
  if (!project) return project.error();
  std::vector<Snapshot> history = read_edit_history(*folder, target);
  // Checked before the target is looked up in the project, so a version that is missing there and
  // has no history gets this sentence.
  if (history.empty()) {
    return AppError::message(std::string(target.is_main() ? kNothingToUndoOnProject : kNothingToUndoOnVersion));
  }
  auto current = current_edit_parts(*project, target);
  if (!current) return current.error();
  Snapshot undone = std::move(history.front());
  // A snapshot without a `revision_after`, as an editor overwrite records it, is unequal to every
  // revision and is refused here too.
  if (undone.revision_after != current->revision) {
    return AppError::message(saved_after_agent_edit(current->revision));
  }
  auto produced = next_revision(current->revision);
  if (!produced) return produced.error();

  history.erase(history.begin());
  // With edits 5 to 6 and 6 to 7, undo at 7 produces 8. The older snapshot led to 6, which is
  // where the undone one began, so it now leads to 8 and the next undo accepts it.
  if (!history.empty() && history.front().revision_after == undone.revision_before) {
    history.front().revision_after = *produced;
  }
  if (auto written = write_edit_history(library, lock, *folder, target, std::move(history)); !written) {
    return written.error();
  }
  // A null state means the target had none, and is passed on as none, not as a JSON null.
  std::optional<json::Value> state;
  if (!undone.edit_state.is_null()) state = std::move(undone.edit_state);
  if (auto applied = apply_edit_state(*project, target, std::move(state), std::move(undone.zoom_effects)); !applied) {
    return applied.error();
  }
  if (auto saved = save_project_json(library, lock, *project); !saved) return saved.error();
  return UndoOutcome{*std::move(project), std::move(undone.summary)};
}

}  // namespace

std::string saved_after_agent_edit(std::uint64_t current_revision) {
  return "The project was saved after the last MCP edit (now at revision " + std::to_string(current_revision) +
         "). Undo would discard those changes; use list_edit_history and restore_edit_snapshot to choose a state "
         "explicitly.";
}

Result<AgentUndoReply> undo_last_agent_edit(const Library& library, std::string_view id,
                                            const std::optional<std::string>& version_id,
                                            const ProjectEditedSender& send_edited) {
  const EditTarget target = EditTarget::from_version_argument(version_id);
  auto outcome = undo_under_lock(library, id, target);
  if (!outcome) return outcome.error();
  // Uses the project and the summary before the lines below move them away.
  send_edited(project_edited(outcome->project, target, "Undid: " + outcome->summary));
  auto entry = build_project_entry(library, std::move(outcome->project));
  if (!entry) return entry.error();
  return AgentUndoReply{*std::move(entry), std::move(outcome->summary)};
}

}  // namespace vantorix::library
