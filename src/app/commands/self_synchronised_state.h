#pragma once

#include "common/guarded.h"

namespace vantorix::app::commands {

// A state object that synchronises itself (the library, the export state): its registry guard is
// only passed through, since holding it for a whole command would make every call wait for
// another's file work. The object lives in the registry for the whole run.
template <class T>
T& unguarded(common::Guarded<T>& state) {
  return *state.lock_ignoring_poison();
}

}  // namespace vantorix::app::commands
