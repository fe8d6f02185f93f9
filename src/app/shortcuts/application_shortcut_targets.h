#pragma once

#include "app/shortcuts/shortcut_targets.h"

namespace vantorix::app {

class Application;

// The shortcut actions' targets as this application has them.
ShortcutTargets application_shortcut_targets(Application& app);

}  // namespace vantorix::app
