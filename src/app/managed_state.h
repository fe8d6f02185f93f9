#pragma once

#include "app/state_registry.h"
#include "platform/dialogs.h"

#include <filesystem>
#include <memory>

namespace vantorix::app {

// Registers every managed state object, in the application's fixed order, from the stored
// settings under `data_folder` (the application's data folder). Loaders never fail start-up: a missing or broken file gives defaults.
// `dialogs` are the host's file panels.
// Main thread only (called once by the setup hook).
void register_managed_state(StateRegistry& states, const std::filesystem::path& data_folder,
                            std::shared_ptr<platform::Dialogs> dialogs);

}  // namespace vantorix::app
