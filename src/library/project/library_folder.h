#pragma once

#include "common/result.h"
#include "library/project/library.h"

#include <filesystem>

namespace vantorix::library {

// What to do with a level of a library folder that does not exist yet.
enum class MissingLevels { Create, Refuse };

// Makes sure that `folder`, a path below the library's root built from checked names (a project
// folder, its `exports`, `versions/<id>`), is a real directory inside the library: every level
// below the root is looked at without following links, and one that is a symbolic link, a file
// or anything but a directory is refused, so nothing written there can land outside the library.
// The root itself is canonical (resolved once at start-up) and may have been reached through a
// link. With MissingLevels::Create, missing levels are made (0777 less the umask); with
// MissingLevels::Refuse a missing level fails too.
//
// A file error: "Not a directory" for a refused level or a path that is not below the root, the
// system's text when a level cannot be made or looked at. Thread-safe.
common::Result<void> prepare_library_folder(const Library& library, const std::filesystem::path& folder,
                                            MissingLevels missing);

}  // namespace vantorix::library
