/*
 * Gives agents a target's current revision and its snapshots, without the states these keep. The
 * project and the history are read one after the other with no lock, so `can_undo` holds only for
 * that moment; undo checks again under the lock.
 */
#include "library/edit/agent_history.h"

#include "library/edit/edit_history.h"
#include "library/edit/edit_target.h"
#include "library/project/project_store.h"

namespace vantorix::library {

common::Result<AgentHistoryReply> read_agent_history(const Library& library, std::string_view id,
                                                     const std::optional<std::string>& version_id) {
  const EditTarget target = EditTarget::from_version_argument(version_id);
  auto project = read_project_file(library, id);
  if (!project) return project.error();
  auto current = current_edit_parts(*project, target);
  if (!current) return current.error();
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();

  AgentHistoryReply reply;
  reply.current_revision = current->revision;
  const std::vector<Snapshot> history = read_edit_history(*folder, target);
  // A newest snapshot leading to 8 can be undone at revision 8, not at 9. One without a
  // `revision_after` never equals a number.
  reply.can_undo = !history.empty() && history.front().revision_after == current->revision;
  for (const Snapshot& snapshot : history) {
    reply.snapshots.push_back(HistoryEntry{snapshot.id, snapshot.revision_before, snapshot.revision_after,
                                           snapshot.summary, snapshot.created_at});
  }
  return reply;
}

}  // namespace vantorix::library
