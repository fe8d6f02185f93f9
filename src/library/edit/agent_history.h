#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library {

namespace json = common::json;

// One snapshot as agents see it: everything but the kept state.
struct HistoryEntry {
  std::string snapshot_id;
  std::uint64_t revision_before = 0;
  std::optional<std::uint64_t> revision_after;
  std::string summary;
  std::uint64_t created_at = 0;
};

constexpr auto json_record(json::Tag<HistoryEntry>) {
  using H = HistoryEntry;
  return json::record<H>("HistoryEntry", json::required("snapshotId", &H::snapshot_id),
                         json::required("revisionBefore", &H::revision_before),
                         json::optional("revisionAfter", &H::revision_after), json::required("summary", &H::summary),
                         json::required("createdAt", &H::created_at));
}

struct AgentHistoryReply {
  std::uint64_t current_revision = 0;
  bool can_undo = false;                // exactly when undo_last_agent_edit would not refuse
  std::vector<HistoryEntry> snapshots;  // newest first
};

constexpr auto json_record(json::Tag<AgentHistoryReply>) {
  using A = AgentHistoryReply;
  return json::record<A>("AgentHistoryReply", json::required("currentRevision", &A::current_revision),
                         json::required("canUndo", &A::can_undo), json::required("snapshots", &A::snapshots));
}

// The target's history (Main for a version argument that is none, empty or "main") with its
// current revision, read without the lock. Fails like read_project_file, or with the
// version-not-found sentence. Thread-safe.
common::Result<AgentHistoryReply> read_agent_history(const Library& library, std::string_view id,
                                                     const std::optional<std::string>& version_id);

}  // namespace vantorix::library
