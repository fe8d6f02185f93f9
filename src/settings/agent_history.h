#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kAgentHistoryFileName = "agent-history.json";

// One agent edit of a project's edit state, with what to restore to undo it.
struct Snapshot {
  std::string id;
  std::uint64_t revision_before = 0;
  std::optional<std::uint64_t> revision_after;
  std::string summary;
  std::uint64_t created_at = 0;
  // The edit state before the edit; null when there was none.
  json::Value edit_state;
  // The zoom effects before the edit; an absent list reads as empty, anything but a list fails.
  std::vector<json::Value> zoom_effects;

  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

constexpr auto json_record(json::Tag<Snapshot>) {
  return json::record<Snapshot>("Snapshot", json::required("id", &Snapshot::id),
                                json::required("revisionBefore", &Snapshot::revision_before),
                                json::optional("revisionAfter", &Snapshot::revision_after),
                                json::required("summary", &Snapshot::summary),
                                json::required("createdAt", &Snapshot::created_at),
                                json::defaulted("editState", &Snapshot::edit_state),
                                json::defaulted("zoomEffects", &Snapshot::zoom_effects));
}

// `agent-history.json` of a project or version folder (written compact): newest edit first.
struct HistoryFile {
  std::vector<Snapshot> snapshots;

  friend bool operator==(const HistoryFile&, const HistoryFile&) = default;
};

constexpr auto json_record(json::Tag<HistoryFile>) {
  return json::record<HistoryFile>("HistoryFile", json::defaulted("snapshots", &HistoryFile::snapshots));
}

// The history in `file`; an empty history when it is missing, unreadable or does not read.
HistoryFile load_history_file(const std::filesystem::path& file);

}  // namespace vantorix::settings
