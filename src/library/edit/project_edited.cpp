/*
 * Builds the event by reading the target's revision back from the project as given, and sets the
 * version id only when the target is a version.
 */
#include "library/edit/project_edited.h"

#include <utility>

namespace vantorix::library {

ProjectEdited project_edited(const Project& project, const EditTarget& target, std::string summary) {
  ProjectEdited event;
  event.project_id = project.id;
  auto parts = current_edit_parts(project, target);
  event.edit_revision = parts ? parts->revision : project.edit_revision;
  event.summary = std::move(summary);
  if (!target.is_main()) event.version_id = target.version_id();
  return event;
}

}  // namespace vantorix::library
