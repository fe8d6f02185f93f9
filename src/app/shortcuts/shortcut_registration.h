#pragma once

#include "platform/global_shortcuts.h"
#include "settings/shortcuts_state.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace vantorix::app {

class Application;

// Stored for an action whose valid shortcut the desktop refused.
inline constexpr std::string_view kShortcutRefused =
    "The X server did not accept this shortcut: another application may hold it";

enum class Suspension { Active, Suspended };

// Reads `shortcuts.json` of the data folder (the built-in set when it is missing, unreadable or
// malformed; nothing is shown and the file is never written), lets capture-previous-area,
// capture-window and self-timer give up a combination that one of the seven other actions uses
// (in memory only), registers the `Shortcuts` state (a registered one stays), hands the facility
// the press handler, registers the shortcuts and rebuilds the tray menu. Never fails.
// Main thread only.
void load_and_register_shortcuts(Application& app, const std::filesystem::path& data_folder,
                                 std::shared_ptr<platform::GlobalShortcuts> facility);

// Releases every combination, then, unless suspended or disabled, registers each action's valid
// shortcut in order. Replaces `registered` (a poisoned mutex keeps the old map) and, unless
// suspended, `errors` with the validation sentences and kShortcutRefused. No lock is held while
// the state's facility is called. Never fails.
// Main thread only.
void register_shortcuts(settings::Shortcuts& shortcuts, Suspension suspension);

// A registered combination went down or up: a press performs its action, a release nothing.
// Main thread only.
void on_global_shortcut(Application& app, const platform::ShortcutEvent& event);

}  // namespace vantorix::app
