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

namespace vantorix::library {

inline constexpr std::string_view kNothingToUndoOnVersion = "There is no MCP edit to undo on this version";
inline constexpr std::string_view kNothingToUndoOnProject = "There is no MCP edit to undo on this project";

// "The project was saved after the last MCP edit (now at revision {current}). Undo would ..."
std::string saved_after_agent_edit(std::uint64_t current_revision);

struct AgentUndoReply {
  ProjectEntry project;
  std::string undone;  // the summary of the undone edit
};

constexpr auto json_record(json::Tag<AgentUndoReply>) {
  return json::record<AgentUndoReply>("AgentUndoReply", json::required("project", &AgentUndoReply::project),
                                      json::required("undone", &AgentUndoReply::undone));
}

// Takes back the newest agent edit of the target (Main for a version argument that is none,
// empty or "main"), in one read-modify-write under the library's lock: only when the newest
// snapshot is the edit that produced the current revision (else the saved-after sentence, so a
// later save is never discarded; an empty history gives the nothing-to-undo sentence). The
// snapshot leaves the history, its state comes back one revision higher, and when the snapshot
// before it led straight to it, that one is rewritten to lead to the new revision, so undo walks
// back through consecutive agent edits. Sends "project-edited" with "Undid: {summary}" after the
// lock is released. Short: run on the main thread.
common::Result<AgentUndoReply> undo_last_agent_edit(const Library& library, std::string_view id,
                                                    const std::optional<std::string>& version_id,
                                                    const ProjectEditedSender& send_edited);

}  // namespace vantorix::library
