/*
 * Walks a project's versions one sync entry at a time without keeping state: the caller passes
 * each next_position back in until none is returned.
 */
#include "library/versions/version_sync_entry.h"

namespace vantorix::library {
namespace {

namespace json = common::json;

json::Value sync_entry(const ProjectVersion& version) {
  json::Value entry = json::Value::object();
  entry.set("versionId", version.id);
  entry.set("name", version.name);
  entry.set("kind", version.kind);
  entry.set("order", version.order);
  // Dereferenced without a test, so callers must pass a version that has an edit state, as
  // next_version_sync_entry does.
  entry.set("editState", *version.edit_state);
  entry.set("zoomEffects", json::Value::array(version.zoom_effects));
  if (version.title) entry.set("title", *version.title);
  if (version.web_revision) entry.set("baseRevision", *version.web_revision);
  return entry;
}

}  // namespace

std::optional<VersionSyncEntry> next_version_sync_entry(std::span<const ProjectVersion> versions,
                                                        std::size_t position) {
  for (std::size_t at = position; at < versions.size(); ++at) {
    const ProjectVersion& version = versions[at];
    // If position 0 is passed over and 1 fits, the entry carries next_position 2.
    if (version.edit_state && version.edit_state->is_object()) return VersionSyncEntry{sync_entry(version), at + 1};
  }
  return std::nullopt;
}

}  // namespace vantorix::library
