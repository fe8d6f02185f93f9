#include "library/project/project_entry.h"

#include "library/files/folder_size.h"
#include "library/project/path_text.h"
#include "library/project/project_store.h"

#include <utility>

namespace vantorix::library {

common::Result<ProjectEntry> build_project_entry(const Library& library, Project project) {
  auto folder = project_dir_for_id(library, project.id);
  if (!folder) return folder.error();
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
