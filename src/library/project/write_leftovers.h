#pragma once

#include "library/project/library.h"

namespace vantorix::library {

// Removes the temporary files that atomic writes cut short by the end of the last run left in the
// project folders and the folders below them (common::remove_atomic_write_leftovers), once at
// start-up before any command is served. Only real project folders are swept: a link named like
// one is not followed. Never fails; a folder that cannot be read is skipped.
void remove_project_write_leftovers(const Library& library);

}  // namespace vantorix::library
