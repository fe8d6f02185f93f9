#pragma once

#include "app/startup/platform_services.h"
#include "app/startup/state_registry.h"
#include "cloud/cloud_shell.h"
#include "library/project/library.h"

#include <filesystem>
#include <memory>

namespace vantorix::app {

// What the state objects that the setup hook registers together are made of.
struct ManagedStateSources {
  // The application's data folder, where the settings files are; read, never created.
  std::filesystem::path data_folder;
  // "Screenshots" in the library root, created already.
  std::filesystem::path screenshot_folder;
  // Its root created and its projects repaired already.
  library::Library library;
  // The application's side of the cloud code.
  std::shared_ptr<cloud::CloudShell> cloud_shell;
};

// Registers, in the application's fixed order, the screenshot folder, the library, the recorder
// (with the capture services it records through), the capture stack, the capture preferences,
// the cloud state (with the services publishing works through) and the keystroke settings, each
// with the settings it loads from the data folder. Loaders never fail the start-up and never
// write a file: a missing, unreadable or malformed file gives the record's defaults.
// Main thread only (called once by the setup hook).
void register_managed_state(StateRegistry& states, ManagedStateSources sources, const PlatformServices& services);

}  // namespace vantorix::app
