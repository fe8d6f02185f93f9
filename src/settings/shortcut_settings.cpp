/*
 * Looks up shortcut actions and moves the shortcut settings between memory and the data folder.
 * Both lookups read kShortcutActions, so an action's event name and settings field are tied
 * together in that table alone. Loading is reading plus a fallback, so a caller that must notice
 * an unusable file needs read_shortcut_settings.
 */
#include "settings/shortcut_settings.h"

#include "common/white_space.h"
#include "settings/settings_file.h"

namespace vantorix::settings {

std::optional<ShortcutAction> shortcut_action_named(std::string_view name) {
  for (const auto& info : kShortcutActions) {
    if (info.name == name) return info.action;
  }
  return std::nullopt;
}

std::optional<std::string> accelerator_for_action(const ShortcutSettings& settings, ShortcutAction action) {
  // The action's numeric value indexes the table, so its rows must keep the enum's order:
  // SelfTimer is 7 and row 7 points to self_timer.
  const std::optional<std::string>& text = settings.*shortcut_action_info(action).field;
  if (!text) return std::nullopt;
  const std::string_view trimmed = common::trim_white_space(*text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::optional<ShortcutSettings> read_shortcut_settings(const std::filesystem::path& data_folder) {
  return load_record_file<ShortcutSettings>(data_folder / kShortcutSettingsFileName);
}

ShortcutSettings load_shortcut_settings(const std::filesystem::path& data_folder) {
  return read_shortcut_settings(data_folder).value_or(default_shortcut_settings());
}

common::Result<void> write_shortcut_settings(const std::filesystem::path& data_folder, const ShortcutSettings& settings) {
  return save_record_file(data_folder / kShortcutSettingsFileName, settings);
}

}  // namespace vantorix::settings
