#pragma once

#include "app/startup/platform_services.h"
#include "sop/session/capture_host.h"

#include <filesystem>
#include <memory>

namespace vantorix::app {

class Application;

// The SOP capture's way to the application: events through the hub, windows through the main
// thread, the recorder, the shortcuts and the privacy panes through managed state.
// Thread-safe as CaptureHost says.
std::shared_ptr<sop::CaptureHost> application_capture_host(Application& app);

// Marks the drafts in `sops_folder` left capturing by the last run as done, then registers the
// SOP capture state with the settings of `sop-capture.json` in the data folder. Main thread only.
void register_sop_capture(Application& app, const std::filesystem::path& data_folder,
                          const std::filesystem::path& sops_folder, const PlatformServices& services);

}  // namespace vantorix::app
