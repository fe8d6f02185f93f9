#pragma once

#include "app/tray/tray.h"

#include <memory>

namespace vantorix::app {

class Application;

// The tray as this application uses it: what its menu shows and what its items do.
TrayLink application_tray_link(Application& app, std::shared_ptr<platform::Tray> tray);

}  // namespace vantorix::app
