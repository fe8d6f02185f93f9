#pragma once

#include "library/project/library.h"

namespace vantorix::library {

// Rewrites every stored edit state of the library in the current form, once at start-up after
// the repair of interrupted projects and before any command is served. Each project whose states
// need it is one read-modify-write under the library's lock; `updatedAt`, the revisions and every
// other member stay as they were and no history snapshot is made, since the edit itself does not
// change. A project that cannot be read or written is skipped, as is the whole pass when the
// library cannot be listed. Never fails.
void migrate_stored_edit_states(const Library& library);

}  // namespace vantorix::library
