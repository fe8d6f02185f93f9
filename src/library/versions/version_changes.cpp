/*
 * Changes and deletes versions inside a project's record and returns the entry built from the
 * saved result. Updates and the choice of default run as callbacks of change_project, which does
 * the locking, reading and saving, so an error from a callback leaves the record file as it was.
 * Deletion does its own locked read and save, because the version's files may go only after the
 * record without it is saved. The main edit has no item in `versions`: its name and export
 * settings sit in the project itself, and it is the default when no default id is set.
 */
#include "library/versions/version_changes.h"

#include "common/clock.h"
#include "library/edit/edit_target.h"
#include "library/project/library_folder.h"
#include "library/project/project_store.h"
#include "library/versions/version_folder.h"
#include "library/versions/version_name.h"
#include "library/versions/version_rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace vantorix::library {

namespace fs = std::filesystem;
namespace json = common::json;
using common::AppError;
using common::Result;

namespace {

Result<void> change_main(Project& project, const json::Value& patch) {
  if (const json::Value* name = patch.find("name"); name != nullptr && name->is_string()) {
    std::string normalized = normalize_version_name(name->as_string(), kMainVersionName);
    // The default name is stored as absent. Blank text normalises to that name too, so sending ""
    // or the default name itself clears a custom one.
    if (normalized == kMainVersionName) {
      project.main_version_name.reset();
    } else {
      project.main_version_name = std::move(normalized);
    }
  }
  if (const json::Value* settings = patch.find("exportSettings")) {
    auto checked = check_version_settings(settings);
    // The name may already be changed in memory here; change_project drops that change with the
    // error, since it returns without saving.
    if (!checked) return checked.error();
    project.main_export_settings = *std::move(checked);
  }
  return {};
}

// Applies the keys it knows and leaves a field alone when its key is missing. An error part-way
// can leave `version` half changed, so the caller must discard the record then, as change_project
// does.
Result<void> change_version(ProjectVersion& version, const json::Value& patch) {
  if (const json::Value* name = patch.find("name"); name != nullptr && name->is_string()) {
    // The current name is the fallback, so a blank new name keeps the old one.
    version.name = normalize_version_name(name->as_string(), version.name);
  }
  if (const json::Value* title = patch.find("title")) {
    // A key that is present with null, another type or blank text clears the title, while a
    // missing key leaves it.
    version.title = title->is_string() ? normalize_version_title(title->as_string()) : std::nullopt;
  }
  if (const json::Value* style = patch.find("captionStyle")) {
    auto checked = check_version_settings(style);
    if (!checked) return checked.error();
    // The next revision is obtained before either field is set, so a failure here changes neither
    // the style nor the number. The other keys do not move the edit revision.
    auto revision = next_revision(version.edit_revision);
    if (!revision) return revision.error();
    version.caption_style = *std::move(checked);
    version.edit_revision = *revision;
  }
  if (const json::Value* settings = patch.find("exportSettings")) {
    auto checked = check_version_settings(settings);
    if (!checked) return checked.error();
    version.export_settings = *std::move(checked);
  }
  // An order that is not held as an unsigned whole number is ignored, and a large one is capped:
  // 5000000000 is stored as 4294967295.
  if (const json::Value* order = patch.find("order");
      order != nullptr && order->kind() == json::Value::Kind::Unsigned) {
    version.order = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(*order->to_u64(), std::numeric_limits<std::uint32_t>::max()));
  }
  // Stamped even when the patch held no key that is known here.
  version.updated_at = common::now_unix_ms();
  return {};
}

// Takes the whole Result, so an error passes through and no entry is built. The lock is already
// released by then, since the functions that produce the Result drop it on return.
Result<ProjectEntry> entry_of(const Library& library, Result<Project> project) {
  if (!project) return project.error();
  return build_project_entry(library, *std::move(project));
}

// The record without the version, saved, and then the version's folder gone, all under the lock.
Result<Project> remove_version(const Library& library, std::string_view id, std::string_view version_id,
                               const fs::path& files) {
  const LibraryLock lock = library.lock();
  auto project = read_project_file(library, id);
  if (!project) return project.error();
  // Needed before the erase, which would remove nothing for an unknown id and let the save go
  // ahead.
  if (auto version = find_version(project->versions, version_id); !version) return version.error();
  std::erase_if(project->versions, [&](const ProjectVersion& v) { return v.id == version_id; });
  // A default id left on the deleted version would name nothing; clearing it makes the main edit
  // the default again.
  if (project->default_version_id == version_id) project->default_version_id.reset();
  // The record goes first: if this save fails, the version is still listed and its files are still
  // there.
  if (auto saved = save_project_json(library, lock, *project); !saved) return saved.error();
  // The version is gone from the record; files left behind are unreachable and harm nothing. The
  // folder goes only when what holds it is the library's own: through a `versions` link the
  // removal would reach a folder elsewhere. A link in the version's own place goes as a link.
  if (prepare_library_folder(library, files.parent_path(), MissingLevels::Refuse)) {
    std::error_code ignored;
    fs::remove_all(files, ignored);
  }
  return project;
}

}  // namespace

Result<ProjectEntry> update_version(const Library& library, std::string_view id, std::string_view version_id,
                                    const json::Value& patch) {
  return entry_of(library, change_project(library, id, [&](Project& project, const fs::path&) -> Result<void> {
                    // Checked inside the callback, so a project that cannot be read is reported
                    // before an invalid patch.
                    if (!patch.is_object()) return AppError::message(std::string(kInvalidVersionChanges));
                    if (version_id == kMainVersionId) return change_main(project, patch);
                    auto version = find_version(project.versions, version_id);
                    if (!version) return version.error();
                    return change_version(**version, patch);
                  }));
}

Result<ProjectEntry> set_default_version(const Library& library, std::string_view id, std::string_view version_id) {
  return entry_of(library, change_project(library, id, [&](Project& project, const fs::path&) -> Result<void> {
                    if (version_id == kMainVersionId) {
                      project.default_version_id.reset();
                      return {};
                    }
                    auto version = find_version(project.versions, version_id);
                    // Setting an id that is not in the list is refused, so the stored default
                    // names a listed version at the time it is set.
                    if (!version) return version.error();
                    project.default_version_id = std::string(version_id);
                    return {};
                  }));
}

Result<ProjectEntry> delete_version(const Library& library, std::string_view id, std::string_view version_id) {
  if (version_id == kMainVersionId) return AppError::message(std::string(kMainCannotBeDeleted));
  // The id is checked before version_folder turns it into a path, and before the lock is taken.
  if (!is_valid_version_id(version_id)) return AppError::message(version_not_found(version_id));
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();
  auto files = version_folder(*folder, version_id);
  if (!files) return files.error();
  return entry_of(library, remove_version(library, id, version_id, *files));
}

}  // namespace vantorix::library
