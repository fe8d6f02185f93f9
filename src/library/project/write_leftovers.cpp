/*
 * Walks the entries directly under the library root and clears what interrupted atomic writes left
 * in the real folders that carry the project extension.
 */
#include "library/project/write_leftovers.h"

#include "common/atomic_file.h"
#include "library/project/project_store.h"

#include <filesystem>
#include <system_error>

namespace vantorix::library {

namespace fs = std::filesystem;

void remove_project_write_leftovers(const Library& library) {
  std::error_code error;
  fs::directory_iterator entries(library.root(), error);
  for (const fs::directory_iterator end; !error && entries != end; entries.increment(error)) {
    if (entries->path().extension() != kProjectFolderExtension) continue;
    // A second error code, because a failure on one entry stored in `error` would end the whole
    // walk.
    std::error_code ignored;
    if (entries->symlink_status(ignored).type() != fs::file_type::directory) continue;
    common::remove_atomic_write_leftovers(entries->path());
  }
}

}  // namespace vantorix::library
