#pragma once

#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kUnknownProject = "Unknown project";
inline constexpr std::string_view kProjectNoLongerExists = "This project no longer exists";
inline constexpr std::string_view kProjectFileName = "project.json";
// A project folder is named "<id>.vantorix".
inline constexpr std::string_view kProjectFolderExtension = ".vantorix";

// The store of project records. Every function is thread-safe; those that change a record take
// or require the library's lock, as each says.

// The folder `<root>/<id>.vantorix`, the id kept as written. Fails with "Unknown project" for an
// id that is not a project id, so no other text ever becomes a path. Touches no file.
common::Result<std::filesystem::path> project_dir_for_id(const Library& library, std::string_view id);

// The project's record from its `project.json`: "Unknown project"; "This project no longer exists"
// when the file cannot be read for any reason, or when the project folder is not a real directory
// inside the library (a link to elsewhere); a project-data error when it is not a valid record.
// Takes no lock: an operation that writes the record back holds the lock from before this read.
common::Result<Project> read_project_file(const Library& library, std::string_view id);

// Sets `updatedAt` to now (in the caller's record too), creates the project folder when missing,
// and replaces `project.json` atomically with the pretty record. Fails with "Unknown project" for
// an invalid id in the record, or a file error (also when the project folder is not a real
// directory inside the library, prepare_library_folder); the previous file then stays whole.
// The caller holds the library's `lock`.
common::Result<void> save_project_json(const Library& library, const LibraryLock& lock, Project& project);

// Work done on a project's record inside a read-modify-write, with the project folder; file work
// that must happen together with the change (a rename) belongs in it. An error ends the
// operation and nothing is saved.
using ProjectChange = std::function<common::Result<void>(Project& project, const std::filesystem::path& folder)>;

// One read-modify-write under the library's lock: reads the record, applies `change`, saves, and
// returns the saved record. Every error is returned as it comes, with the lock released.
common::Result<Project> change_project(const Library& library, std::string_view id, const ProjectChange& change);

// A new project with a random id, saved under the library's lock: `schema`, `version` 1, the
// given mode, title and status, `createdAt` from the clock, every number 0, every list empty and
// every optional field absent. The errors of save_project_json (the folder may then remain).
common::Result<Project> create_project(const Library& library, std::string_view mode, std::string_view title,
                                       std::string_view status);

// Replaces the project's title in one read-modify-write; the title is taken as given.
common::Result<Project> set_project_title(const Library& library, std::string_view id, std::string title);

}  // namespace vantorix::library
