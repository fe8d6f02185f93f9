/*
 * Keeps each project's record as one JSON file in a folder named after the project's id. A read
 * checks the id, then the folder, then parses the text; a save stamps the time and replaces the
 * file. change_project runs a read, a callback and a save under one hold of the library's lock,
 * and set_project_title is such a callback. read_project_file takes no lock itself, so code that
 * means to write the record back must hold the lock first.
 */
#include "library/project/project_store.h"

#include "common/atomic_file.h"
#include "common/clock.h"
#include "common/whole_file.h"
#include "library/project/library_folder.h"
#include "library/project/project_id.h"

#include <cassert>
#include <utility>

namespace vantorix::library {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

Result<fs::path> project_dir_for_id(const Library& library, std::string_view id) {
  if (!is_valid_project_id(id)) return AppError::message(std::string(kUnknownProject));
  std::string name(id);
  name += kProjectFolderExtension;
  return library.root() / name;
}

Result<Project> read_project_file(const Library& library, std::string_view id) {
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();
  // Why the file cannot be read is not the user's concern: for them the project is gone. A folder
  // that is a link to elsewhere is no project of this library, whatever it holds.
  if (!prepare_library_folder(library, *folder, MissingLevels::Refuse)) {
    return AppError::message(std::string(kProjectNoLongerExists));
  }
  auto text = common::read_whole_file(*folder / kProjectFileName);
  if (!text) return AppError::message(std::string(kProjectNoLongerExists));
  auto project = parse_project_json(*text);
  // A record that was read but does not parse gets its own kind of error, so callers can tell
  // damaged data from a project that is gone.
  if (!project) return AppError::project_data(project.error());
  return *std::move(project);
}

Result<void> save_project_json(const Library& library, const LibraryLock& lock, Project& project) {
  // The assert is compiled out under NDEBUG, which would leave `lock` unused; the cast below keeps
  // that from giving a warning.
  assert(library.is_held(lock) && "a save is part of a read-modify-write under the library's lock");
  (void)lock;
  // Set before the folder is checked, so the caller's record carries the new time even when the
  // save then fails.
  project.updated_at = common::now_unix_ms();
  auto folder = project_dir_for_id(library, project.id);
  if (!folder) return folder.error();
  if (auto prepared = prepare_library_folder(library, *folder, MissingLevels::Create); !prepared) return prepared;
  return common::write_file_atomic(*folder / kProjectFileName, serialize_project_pretty(project));
}

Result<Project> change_project(const Library& library, std::string_view id, const ProjectChange& change) {
  // Held from before the read until after the save, so no other holder of the lock can save in
  // between and have its change overwritten.
  const LibraryLock lock = library.lock();
  auto project = read_project_file(library, id);
  if (!project) return project.error();
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();
  // An error here returns before the save, but file work that `change` has already done is not
  // undone.
  if (auto changed = change(*project, *folder); !changed) return changed.error();
  if (auto saved = save_project_json(library, lock, *project); !saved) return saved.error();
  return project;
}

Result<Project> create_project(const Library& library, std::string_view mode, std::string_view title,
                               std::string_view status) {
  const LibraryLock lock = library.lock();
  Project project;
  project.schema = kProjectSchema;
  project.version = kProjectRecordVersion;
  project.id = new_project_id();
  project.title = title;
  project.created_at = common::now_unix_ms();
  // save_project_json stamps this field again, so the saved value can be slightly later than
  // `created_at`.
  project.updated_at = project.created_at;
  project.mode = mode;
  project.status = status;
  if (auto saved = save_project_json(library, lock, project); !saved) return saved.error();
  return project;
}

Result<Project> set_project_title(const Library& library, std::string_view id, std::string title) {
  // Capturing by reference and moving from `title` is sound because change_project runs the
  // callback at most once, before it returns.
  return change_project(library, id, [&title](Project& project, const fs::path&) -> Result<void> {
    project.title = std::move(title);
    return {};
  });
}

}  // namespace vantorix::library
