#include "library/project/project_listing.h"

#include "common/whole_file.h"
#include "library/project/project_store.h"

#include <algorithm>
#include <system_error>

namespace vantorix::library {

namespace fs = std::filesystem;

common::Result<std::vector<Project>> list_library_projects(const fs::path& root) {
  std::error_code error;
  fs::directory_iterator entries(root, error);
  if (error) return common::AppError::file(error);
  std::vector<Project> projects;
  for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
    if (entries->path().extension() != kProjectFolderExtension) continue;
    // A link is no project of this library, even when it points at one: what it leads to is
    // elsewhere, and the project's commands refuse to write there.
    const bool is_link = entries->is_symlink(error);
    if (error) break;
    if (is_link) continue;
    auto text = common::read_whole_file(entries->path() / kProjectFileName);
    if (!text) continue;
    auto project = parse_project_json(*text);
    if (project) projects.push_back(*std::move(project));
  }
  if (error) return common::AppError::file(error);
  std::stable_sort(projects.begin(), projects.end(),
                   [](const Project& a, const Project& b) { return a.created_at > b.created_at; });
  return projects;
}

}  // namespace vantorix::library
