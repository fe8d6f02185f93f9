#pragma once

#include "settings/shortcut_settings.h"

#include <string_view>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kGlobalShortcutEvent = "global-shortcut";

// Performs one action, for a pressed shortcut or its tray item alike. Text capture starts the
// capture; SOP capture starts one, or ends the running one on the blocking pool; every other
// action makes sure the recorder bar exists and then, unless a recording runs or captures are
// immediate, shows it in the action's mode, and sends "global-shortcut" {action, immediate} to
// every window. toggle-recorder opens a hidden bar without an event. Failures are dropped, but
// a SOP capture that cannot start shows its error in the SOP pill, and one that cannot end
// writes "[sop] could not finish: {}" to the standard error stream.
// Main thread only.
void handle_global_shortcut(Application& app, settings::ShortcutAction action);

}  // namespace vantorix::app
