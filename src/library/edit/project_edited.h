#pragma once

#include "common/json/json.h"
#include "library/edit/edit_target.h"
#include "library/project/project.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kProjectEditedEvent = "project-edited";

// The payload of "project-edited", sent to every window after an agent edit, undo or restore
// that changed something (never for an editor save).
struct ProjectEdited {
  std::string project_id;
  std::uint64_t edit_revision = 0;  // the target's revision after the change
  std::string summary;
  std::optional<std::string> version_id;  // only for a version

  friend bool operator==(const ProjectEdited&, const ProjectEdited&) = default;
};

constexpr auto json_record(json::Tag<ProjectEdited>) {
  using E = ProjectEdited;
  return json::record<E>("ProjectEdited", json::required("projectId", &E::project_id),
                         json::required("editRevision", &E::edit_revision), json::required("summary", &E::summary),
                         json::defaulted("versionId", &E::version_id).left_out_when_none());
}

// Sends "project-edited" to every window; called after the library's lock is released. A failure
// to send is the sender's to ignore.
using ProjectEditedSender = std::function<void(const ProjectEdited&)>;

// The payload for the target of a saved project: its revision, or the project's own when the
// version is gone. Thread-safe: pure.
ProjectEdited project_edited(const Project& project, const EditTarget& target, std::string summary);

}  // namespace vantorix::library
