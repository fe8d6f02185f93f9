#pragma once

#include "common/result.h"
#include "settings/shortcuts_state.h"

namespace vantorix::app {

class Application;

// The commands of the shortcut settings screen. Main thread only, as in-place commands.

// The settings in force and why any action's shortcut is not active; registers nothing.
settings::ShortcutsReply get_shortcuts(settings::Shortcuts& shortcuts);

// Checks, stores and puts the settings in force (store_shortcut_settings), registers them again,
// rebuilds the tray menu and answers the reply, whose errors now say which shortcuts the desktop
// refused. A refusal or File error changes nothing.
common::Result<settings::ShortcutsReply> save_shortcuts(Application& app, settings::Shortcuts& shortcuts,
                                                        const settings::ShortcutSettings& settings);

// While suspended, no shortcut is registered (the settings screen records a combination without
// setting off its action) and the last errors are kept; resuming registers the settings again.
void suspend_shortcuts(settings::Shortcuts& shortcuts, bool suspended);

}  // namespace vantorix::app
