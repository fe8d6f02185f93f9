/*
 * Holds the shortcut settings in force and guards the way new ones replace them. A change passes
 * through check, file and memory in that order, and the first failure ends it. Readers get copies
 * taken under a short lock, so they never hold a mutex while they work with the values.
 */
#include "settings/shortcuts_state.h"

#include "settings/shortcut_text.h"

#include <utility>

namespace vantorix::settings {

Shortcuts::Shortcuts(std::filesystem::path data_folder, ShortcutSettings settings,
                     std::shared_ptr<platform::GlobalShortcuts> facility)
    : data_folder_(std::move(data_folder)), facility_(std::move(facility)), shared_(std::make_unique<Shared>()) {
  *shared_->settings.lock() = std::move(settings);
}

ShortcutSettings current_shortcut_settings(Shortcuts& shortcuts) {
  auto settings = shortcuts.settings().lock();
  if (settings.is_poisoned()) return default_shortcut_settings();
  return *settings;
}

ShortcutsReply shortcuts_snapshot(Shortcuts& shortcuts) {
  ShortcutsReply reply{current_shortcut_settings(shortcuts), {}};
  // Copied inside its own block so that the errors mutex is released before the reply is built;
  // the settings mutex was already released when current_shortcut_settings returned.
  Shortcuts::Errors errors;
  {
    auto locked = shortcuts.errors().lock();
    if (!locked.is_poisoned()) errors = *locked;
  }
  for (const auto& [action, message] : errors) reply.errors.emplace(shortcut_action_info(action).name, message);
  return reply;
}

common::Result<void> check_shortcut_settings(const ShortcutSettings& settings) {
  std::map<std::uint32_t, ShortcutAction> accepted;
  for (const auto& info : kShortcutActions) {
    const auto text = accelerator_for_action(settings, info.action);
    // Actions without a shortcut are skipped, so any number of them can be empty without counting
    // as duplicates.
    if (!text) continue;
    auto parsed = validate_shortcut(*text);
    if (!parsed) return parsed.error();
    // emplace keeps the entry already there, so `earlier` names the first action with this
    // combination. Comparing identities instead of texts catches different spellings:
    // "Cmd+Shift+Digit2" and "command+Shift+Digit2" both normalise to "CmdOrCtrl+Shift+Digit2" and
    // collide.
    const auto [earlier, inserted] = accepted.emplace(parsed->identity(), info.action);
    if (!inserted) {
      return common::AppError::message(std::string(shortcut_action_info(earlier->second).label) + " and " +
                                       std::string(info.label) + " use the same shortcut");
    }
  }
  return {};
}

common::Result<void> store_shortcut_settings(Shortcuts& shortcuts, const ShortcutSettings& settings) {
  if (auto checked = check_shortcut_settings(settings); !checked) return checked;
  // Written before the settings mutex is taken, so a failed write leaves memory untouched and no
  // reader waits for the disk.
  if (auto written = write_shortcut_settings(shortcuts.data_folder(), settings); !written) return written;
  auto current = shortcuts.settings().lock();
  if (current.is_poisoned()) return common::AppError::message(std::string(kShortcutsUnavailable));
  *current = settings;
  return {};
}

}  // namespace vantorix::settings
