#include "library/edit/stored_edit_state_migration.h"

#include "common/atomic_file.h"
#include "library/edit/edit_state_migration.h"
#include "library/project/project_listing.h"
#include "library/project/project_store.h"

#include <algorithm>
#include <utility>

namespace vantorix::library {

namespace {

bool is_stale(const std::optional<json::Value>& state) {
  return state && state->is_object() && !is_current_edit_state(*state);
}

bool has_stale_edit_state(const Project& project) {
  return is_stale(project.edit_state) ||
         std::ranges::any_of(project.versions, [](const ProjectVersion& v) { return is_stale(v.edit_state); });
}

bool migrate_in_place(std::optional<json::Value>& state) {
  if (!state) return false;
  auto migrated = migrate_edit_state(*state);
  if (!migrated) return false;
  state = *std::move(migrated);
  return true;
}

// Converts the main state and every version's state that is an object in an older form.
bool migrate_project_edit_states(Project& project) {
  bool changed = migrate_in_place(project.edit_state);
  for (ProjectVersion& version : project.versions) changed = migrate_in_place(version.edit_state) || changed;
  return changed;
}

// Written directly rather than through save_project_json, which would move `updatedAt`.
void migrate_one(const Library& library, const std::string& id) {
  const LibraryLock lock = library.lock();
  auto project = read_project_file(library, id);
  if (!project || !migrate_project_edit_states(*project)) return;
  auto folder = project_dir_for_id(library, id);
  if (!folder) return;
  // A project that cannot be written keeps its older states; the readers still accept them.
  (void)common::write_file_atomic(*folder / kProjectFileName, serialize_project_pretty(*project));
}

}  // namespace

void migrate_stored_edit_states(const Library& library) {
  auto projects = list_library_projects(library.root());
  if (!projects) return;
  for (const Project& project : *projects) {
    if (has_stale_edit_state(project)) migrate_one(library, project.id);
  }
}

}  // namespace vantorix::library
