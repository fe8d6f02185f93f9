#pragma once

#include "common/json/value.h"
#include "library/versions/project_version.h"

#include <cstddef>
#include <optional>
#include <span>

// A project's versions as a sync of its edits sends them to the cloud video it was imported
// from. Thread-safe: pure.
namespace vantorix::library {

struct VersionSyncEntry {
  // {versionId, name, kind, order, editState, zoomEffects}, then `title` and `baseRevision` (the
  // version's `webRevision`) when the version has them.
  common::json::Value entry;
  // Where the walk goes on from.
  std::size_t next_position = 0;
};

// The entry of the first version at or after `position` whose edit state is a JSON object;
// versions with any other edit state are passed over. None at the end of the list.
std::optional<VersionSyncEntry> next_version_sync_entry(std::span<const ProjectVersion> versions, std::size_t position);

}  // namespace vantorix::library
