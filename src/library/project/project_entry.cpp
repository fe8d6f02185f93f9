#include "library/project/project_entry.h"

#include "library/files/folder_size.h"
#include "library/project/path_text.h"
#include "library/project/project_store.h"
#include "library/project/record_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace vantorix::library {
namespace {

// The interface builds the addresses of what it plays and shows from these names, so a name
// that leads outside the folder is not handed over: nothing there is ever loaded.
void keep_names_inside(const std::filesystem::path& folder, ProjectFiles& files) {
  for (std::optional<std::string>* name :
       {&files.screen, &files.camera, &files.cursor, &files.thumbnail, &files.audio, &files.keys}) {
    if (*name && !record_file_path(folder, **name)) name->reset();
  }
}

}  // namespace

common::Result<ProjectEntry> build_project_entry(const Library& library, Project project) {
  auto folder = project_dir_for_id(library, project.id);
  if (!folder) return folder.error();
  keep_names_inside(*folder, project.files);
  ProjectEntry entry;
  entry.size_bytes = folder_size_bytes(*folder);
  entry.dir = path_text(*folder);
  entry.project = std::move(project);
  return entry;
}

void serialize_project_entry(std::string& out, const ProjectEntry& entry) {
  json::write_to(out, entry, json::Style::Compact);
}

}  // namespace vantorix::library
