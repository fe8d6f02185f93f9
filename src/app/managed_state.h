#pragma once

#include "app/app_folders.h"
#include "app/state_registry.h"

namespace vantorix::app {

// Registers every managed state object, in the application's fixed order, from the stored
// settings under `folders`. Loaders never fail start-up: a missing or broken file gives defaults.
// Main thread only (called once by the setup hook).
void register_managed_state(StateRegistry& states, const AppFolders& folders);

}  // namespace vantorix::app
