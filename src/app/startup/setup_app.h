#pragma once

#include "app/startup/platform_services.h"
#include "app/startup/setup_steps.h"
#include "common/result.h"

#include <span>
#include <string>
#include <string_view>

namespace vantorix::app {

class Application;

// Start-up ends with this and the hook's error text when the hook fails (exit status 101).
inline constexpr std::string_view kSetupFailed = "Failed to setup app: ";

// The setup hook, run once when the event loop is ready and the declared windows exist, before
// any command is served. In order: the library root; the repairs of interrupted imports,
// transcripts and recordings; the stored edit states in the current form; the library root, the
// window-previews folder (in the cache folder) and the library's "Screenshots" folder created and
// opened to the web views, the folders of older releases removed; the managed state registered,
// the local MCP server started as its settings say; the pending desktop link, and a desktop link
// among the launch arguments (those after the program's path) delivered; the tray icon; the
// global shortcuts; the update state, and its check task when updates are configured.
// A failure of the root, of a folder that must be created or opened, of resolving the cache or
// data folder, or of the tray icon is returned at once: the steps before it stay done and none
// after it runs. Nothing else fails it: repairs, removals and loaders drop their failures.
// Main thread only.
common::Result<void> setup_app(Application& app, SetupSteps& steps, const PlatformServices& services,
                               std::span<const std::string> launch_arguments = {});

}  // namespace vantorix::app
