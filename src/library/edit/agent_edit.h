#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "library/edit/project_edited.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library {

// "The project changed since you read it (now at revision {current}, you expected {expected}). ..."
std::string changed_since_read(std::uint64_t current_revision, std::uint64_t expected_revision);
// "Snapshot not found: {id}"
std::string snapshot_not_found(std::string_view snapshot_id);

struct AgentEditReply {
  ProjectEntry project;
  bool changed = false;
};

constexpr auto json_record(json::Tag<AgentEditReply>) {
  return json::record<AgentEditReply>("AgentEditReply", json::required("project", &AgentEditReply::project),
                                      json::required("changed", &AgentEditReply::changed));
}

struct AgentRestoreReply {
  ProjectEntry project;
  bool changed = false;
  std::uint64_t restored_revision = 0;  // the snapshot's revisionBefore
};

constexpr auto json_record(json::Tag<AgentRestoreReply>) {
  using R = AgentRestoreReply;
  return json::record<R>("AgentRestoreReply", json::required("project", &R::project),
                         json::required("changed", &R::changed),
                         json::required("restoredRevision", &R::restored_revision));
}

// The agents' edits of one target (Main for a version argument that is none, empty or "main").
// Each change first records the state it replaces in the target's edit history, then saves the
// new state one revision higher, both inside one read-modify-write under the library's lock; a
// failed history write leaves `project.json` as it was, and a failed save keeps the history
// entry. "project-edited" goes out after the lock is released, only when something changed.
// Short: run on the main thread.

// Stores `edit_state` (a JSON object, else "Invalid edit state"; upgraded to the current form)
// and the zoom effects when the project is ready to edit and the target is at exactly
// `expected_revision` (else the changed-since-read sentence with both numbers). When the state
// and zoom effects equal the stored ones nothing is written and nothing is sent (`changed`
// false). The history keeps the summary cut to 500 characters; the event carries it whole.
common::Result<AgentEditReply> save_agent_edit(const Library& library, std::string_view id,
                                               std::uint64_t expected_revision, const common::json::Value& edit_state,
                                               std::vector<common::json::Value> zoom_effects, std::string_view summary,
                                               const std::optional<std::string>& version_id,
                                               const ProjectEditedSender& send_edited);

// Brings back the state kept in the snapshot `snapshot_id` of the target's history ("Snapshot
// not found: {id}"), as an agent edit of its own (so it can be undone) checked against
// `expected_revision`, or against the revision read when the call starts when none is given. A
// snapshot without a state restores an empty state in the current form. Restoring the current
// state changes nothing.
common::Result<AgentRestoreReply> restore_edit_snapshot(const Library& library, std::string_view id,
                                                        std::string_view snapshot_id,
                                                        std::optional<std::uint64_t> expected_revision,
                                                        const std::optional<std::string>& version_id,
                                                        const ProjectEditedSender& send_edited);

}  // namespace vantorix::library
