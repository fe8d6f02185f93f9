/*
 * Gathers a project's versions, default version and name for Main into one JSON object for the
 * sync.
 */
#include "cloud/sharing/sync/versions_sync_payload.h"

#include "library/versions/version_rules.h"
#include "library/versions/version_sync_entry.h"

#include <string>

namespace vantorix::cloud {

namespace json = common::json;

std::optional<json::Value> versions_sync_payload(const library::Project& project) {
  // With nothing to say about versions, the update carries no version keys at all, rather than an
  // empty list.
  if (!project.main_version_name && !project.default_version_id && project.versions.empty()) return std::nullopt;
  json::Value entries = json::Value::array();
  // Each entry found tells where the search resumes, so versions that yield no entry are passed
  // over.
  for (auto next = library::next_version_sync_entry(project.versions, 0); next;
       next = library::next_version_sync_entry(project.versions, next->next_position)) {
    entries.push_back(std::move(next->entry));
  }
  json::Value payload = json::Value::object();
  payload.set("versions", std::move(entries));
  payload.set("defaultVersionId", project.default_version_id.value_or(std::string(library::kMainVersionId)));
  if (project.main_version_name) payload.set("mainVersionName", *project.main_version_name);
  return payload;
}

}  // namespace vantorix::cloud
