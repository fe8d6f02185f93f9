#include "app/shortcuts/shortcut_commands.h"

#include "app/shortcuts/shortcut_registration.h"
#include "app/tray/tray.h"

namespace vantorix::app {

settings::ShortcutsReply get_shortcuts(settings::Shortcuts& shortcuts) { return settings::shortcuts_snapshot(shortcuts); }

common::Result<settings::ShortcutsReply> save_shortcuts(Application& app, settings::Shortcuts& shortcuts,
                                                        const settings::ShortcutSettings& settings) {
  if (auto stored = settings::store_shortcut_settings(shortcuts, settings); !stored) return stored.error();
  register_shortcuts(shortcuts, Suspension::Active);
  refresh_tray(app);
  return settings::shortcuts_snapshot(shortcuts);
}

void suspend_shortcuts(settings::Shortcuts& shortcuts, bool suspended) {
  register_shortcuts(shortcuts, suspended ? Suspension::Suspended : Suspension::Active);
}

}  // namespace vantorix::app
