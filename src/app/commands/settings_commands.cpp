/*
 * Builds the table that ties four command names to the settings functions that read and change the
 * capture preferences and the keystroke settings, with one store for each pair.
 */
#include "app/commands/settings_commands.h"

#include "app/dispatch/command_binding.h"
#include "settings/capture_prefs_commands.h"
#include "settings/keystroke_commands.h"

namespace vantorix::app::commands {

std::vector<CommandSpec> settings_commands() {
  constexpr auto capture_prefs = state<settings::CapturePrefsStore>("CapturePrefsStore");
  // The registry name ends in State while the type ends in Store; the string is a separate label
  // and does not follow the type's name.
  constexpr auto keystrokes = state<settings::KeystrokeSettingsStore>("KeystrokeSettingsState");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("get_capture_prefs", &settings::get_capture_prefs, capture_prefs));
  rows.push_back(in_place("update_capture_prefs", &settings::update_capture_prefs, capture_prefs,
                          arg<settings::CapturePrefsPatch>("patch")));
  rows.push_back(in_place("keystroke_settings", &settings::keystroke_settings, keystrokes));
  rows.push_back(in_place("save_keystroke_settings", &settings::save_keystroke_settings, keystrokes,
                          arg<settings::KeystrokeSettings>("settings")));
  return rows;
}

}  // namespace vantorix::app::commands
