/*
 * Reads or replaces one edit, which sits either in the project's own fields or in those of one of
 * its versions. current_edit_parts hands out copies, while apply_edit_state changes the caller's
 * record in place. Both look a version up through find_version, so an unknown id gives the same
 * sentence. apply_edit_state meets its failures before it assigns a field, so a failed call leaves
 * the record as it was.
 */
#include "library/edit/edit_target.h"

#include "common/clock.h"
#include "library/edit/edit_state_migration.h"
#include "library/versions/version_rules.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vantorix::library {

using common::AppError;
using common::Result;

namespace {

constexpr std::string_view kRevisionExhausted = "This edit cannot be saved any more: its revision is at its limit";

// One body for both overloads: the result is a const pointer when the vector is const. front() is
// never called, only its type is used, so an empty vector is fine. The pointer goes into the
// vector and is lost when that reallocates.
template <class Versions>
auto find_in(Versions& versions, std::string_view version_id) -> Result<decltype(&versions.front())> {
  auto found = std::ranges::find_if(versions, [&](const ProjectVersion& v) { return v.id == version_id; });
  if (found == versions.end()) return AppError::message(version_not_found(version_id));
  return &*found;
}

}  // namespace

std::string version_not_found(std::string_view version_id) {
  return "Version not found: " + std::string(version_id) + ". list_versions lists this project's versions.";
}

Result<ProjectVersion*> find_version(std::vector<ProjectVersion>& versions, std::string_view version_id) {
  return find_in(versions, version_id);
}

Result<const ProjectVersion*> find_version(const std::vector<ProjectVersion>& versions, std::string_view version_id) {
  return find_in(versions, version_id);
}

EditTarget EditTarget::from_version_argument(const std::optional<std::string>& version_id) {
  // The dereference below relies on this test being true when there is no id.
  if (is_main_version_id(version_id)) return main_edit();
  return version(*version_id);
}

Result<EditParts> current_edit_parts(const Project& project, const EditTarget& target) {
  if (target.is_main()) return EditParts{project.edit_state, project.zoom_effects, project.edit_revision};
  auto version = find_version(project.versions, target.version_id());
  if (!version) return version.error();
  return EditParts{(*version)->edit_state, (*version)->zoom_effects, (*version)->edit_revision};
}

Result<void> require_ready_to_edit(const Project& project) {
  if (project.status != kStatusReady) return AppError::message(std::string(kNotReadyToEdit));
  return {};
}

Result<std::uint64_t> next_revision(std::uint64_t revision) {
  // Unsigned addition would wrap from the largest value to 0, putting the new revision below the
  // old one.
  if (revision == std::numeric_limits<std::uint64_t>::max()) return AppError::message(std::string(kRevisionExhausted));
  return revision + 1;
}

Result<std::uint64_t> apply_edit_state(Project& project, const EditTarget& target,
                                       std::optional<common::json::Value> edit_state,
                                       std::vector<common::json::Value> zoom_effects) {
  if (edit_state) edit_state = upgrade_edit_state(*std::move(edit_state));
  const auto replace = [&](std::optional<common::json::Value>& state, std::vector<common::json::Value>& zooms,
                           std::uint64_t& revision) -> Result<std::uint64_t> {
    // Worked out before the moves, so a revision at its limit leaves state and zoom effects
    // untouched.
    auto next = next_revision(revision);
    if (!next) return next.error();
    state = std::move(edit_state);
    zooms = std::move(zoom_effects);
    revision = *next;
    return revision;
  };
  if (target.is_main()) return replace(project.edit_state, project.zoom_effects, project.edit_revision);
  auto version = find_version(project.versions, target.version_id());
  if (!version) return version.error();
  auto revision = replace((*version)->edit_state, (*version)->zoom_effects, (*version)->edit_revision);
  // Moves only after a successful replacement.
  if (revision) (*version)->updated_at = common::now_unix_ms();
  return revision;
}

}  // namespace vantorix::library
