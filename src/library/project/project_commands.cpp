/*
 * Carries out the library screen's commands as short steps over the project store. A command that
 * changes a record checks or normalises its input first, hands the change to the store, and builds
 * its reply entry from the record the store gives back, so the reply shows what was saved.
 * Deletion takes another way: it works on the folder alone and never loads the record.
 */
#include "library/project/project_commands.h"

#include "library/camera/camera_layer.h"
#include "library/project/path_text.h"
#include "library/project/project_listing.h"
#include "library/project/project_store.h"
#include "library/project/user_text.h"

#include <system_error>
#include <utility>

namespace vantorix::library {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

std::string library_dir(const Library& library) { return path_text(library.root()); }

Result<std::vector<ProjectEntry>> list_projects(const Library& library) {
  auto projects = list_library_projects(library.root());
  if (!projects) return projects.error();
  std::vector<ProjectEntry> entries;
  entries.reserve(projects->size());
  // Each record is moved into its entry, so `projects` is spent after the loop. One entry that
  // cannot be built discards those already made.
  for (Project& project : *projects) {
    auto entry = build_project_entry(library, std::move(project));
    if (!entry) return entry.error();
    entries.push_back(*std::move(entry));
  }
  return entries;
}

Result<ProjectEntry> get_project(const Library& library, std::string_view id) {
  auto project = read_project_file(library, id);
  if (!project) return project.error();
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();
  // The record from the promotion replaces the one read above, so the entry is built from the
  // record as it stands after the camera layer was handled.
  if (unfinished_camera_part(*project, *folder)) {
    project = promote_camera_part(library, id);
    if (!project) return project.error();
  }
  return build_project_entry(library, *std::move(project));
}

Result<ProjectEntry> rename_project(const Library& library, std::string_view id, std::string_view title,
                                    const ProjectRenamedSender& send_renamed) {
  auto normalized = normalize_title(title);
  if (!normalized) return normalized.error();
  auto project = set_project_title(library, id, *std::move(normalized));
  if (!project) return project.error();
  // Sent only once the save has succeeded, but before the entry is built: if building fails, the
  // windows have still been told the new title.
  send_renamed(ProjectRenamed{project->id, project->title});
  return build_project_entry(library, *std::move(project));
}

Result<ProjectEntry> set_project_description(const Library& library, std::string_view id,
                                             std::string_view description) {
  auto project = change_project(
      library, id,
      [normalized = normalize_description(description)](Project& project, const fs::path&) -> Result<void> {
        project.description = normalized;
        return {};
      });
  if (!project) return project.error();
  return build_project_entry(library, *std::move(project));
}

Result<ProjectEntry> save_project_script(const Library& library, std::string_view id,
                                         const std::optional<json::Value>& script) {
  std::optional<json::Value> stored;
  // None and JSON null both leave `stored` empty, and storing that empty value is what removes the
  // script.
  if (script && !script->is_null()) {
    // The limit applies to the compact form, not to the text as it was sent: 524288 bytes pass,
    // 524289 are refused.
    if (!script->is_object() || json::to_compact(*script).size() > kMaxScriptBytes) {
      return AppError::message(std::string(kInvalidScript));
    }
    stored = script;
  }
  auto project = change_project(library, id, [&stored](Project& project, const fs::path&) -> Result<void> {
    // The move leaves `stored` spent, so it must not be read after this change has run.
    project.script = std::move(stored);
    return {};
  });
  if (!project) return project.error();
  return build_project_entry(library, *std::move(project));
}

Result<void> delete_project(const Library& library, std::string_view id) {
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();
  std::error_code error;
  const fs::file_status status = fs::status(*folder, error);
  if (error || !fs::exists(status)) return {};
  if (auto trashed = library.trash().move_to_trash(std::span(&*folder, 1)); !trashed) {
    return AppError::message(std::string(kCouldNotTrashProject) + trashed.error().display());
  }
  return {};
}

}  // namespace vantorix::library
