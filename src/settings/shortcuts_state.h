#pragma once

#include "common/guarded.h"
#include "common/json/json.h"
#include "common/result.h"
#include "platform/global_shortcuts.h"
#include "settings/shortcut_settings.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vantorix::settings {

inline constexpr std::string_view kShortcutsUnavailable = "Shortcuts are unavailable";

// Managed state: the shortcut settings in force, the combinations registered with the desktop
// right now (by identity) and why an action's shortcut is not active. Each of the three has its
// own mutex; no two are ever held together, and none while the desktop's facility is called.
// `registered` and `errors` are replaced whole by the registration alone.
// Thread-safe.
class Shortcuts {
 public:
  // The state registry holds it without a guard of its own.
  using synchronisation = common::SynchronisesItself;
  using Registered = std::map<std::uint32_t, ShortcutAction>;
  using Errors = std::map<ShortcutAction, std::string>;

  Shortcuts(std::filesystem::path data_folder, ShortcutSettings settings,
            std::shared_ptr<platform::GlobalShortcuts> facility);

  // Where `shortcuts.json` is written.
  const std::filesystem::path& data_folder() const { return data_folder_; }
  // The desktop's facility the shortcuts are registered with.
  platform::GlobalShortcuts& facility() const { return *facility_; }
  common::Guarded<ShortcutSettings>& settings() { return shared_->settings; }
  common::Guarded<Registered>& registered() { return shared_->registered; }
  common::Guarded<Errors>& errors() { return shared_->errors; }

 private:
  struct Shared {
    common::Guarded<ShortcutSettings> settings;
    common::Guarded<Registered> registered;
    common::Guarded<Errors> errors;
  };
  std::filesystem::path data_folder_;
  std::shared_ptr<platform::GlobalShortcuts> facility_;  // shared with the host
  // On the heap so that the state can move into the state registry at start-up.
  std::unique_ptr<Shared> shared_;
};

// A copy of the settings in force; the built-in set while their mutex is poisoned.
// Every reader (registration, the shortcut handler, the tray, SOP capture) goes through it.
ShortcutSettings current_shortcut_settings(Shortcuts& shortcuts);

// The reply of get_shortcuts and save_shortcuts (compact JSON): the settings and the error of
// each action whose shortcut is not active, by action name.
struct ShortcutsReply {
  ShortcutSettings settings;
  std::map<std::string, std::string> errors;

  friend bool operator==(const ShortcutsReply&, const ShortcutsReply&) = default;
};

constexpr auto json_record(json::Tag<ShortcutsReply>) {
  return json::record<ShortcutsReply>("ShortcutsReply", json::required("settings", &ShortcutsReply::settings),
                                      json::required("errors", &ShortcutsReply::errors));
}

// The settings in force and a copy of the errors (none while their mutex is poisoned).
ShortcutsReply shortcuts_snapshot(Shortcuts& shortcuts);

// Refuses settings whose shortcuts cannot all be used together: for each action in order whose
// text is present, validate_shortcut's sentence, or "{earlier} and {this} use the same shortcut"
// (labels) when an earlier action has the same combination. Only the first problem is reported,
// whether shortcuts are enabled or not.
common::Result<void> check_shortcut_settings(const ShortcutSettings& settings);

// Checks the settings, writes them to `shortcuts.json` and puts them in force. A refusal or a
// File error leaves the file and the settings as they were; a poisoned settings mutex after the
// write fails with "Shortcuts are unavailable" (the file then already holds them). Registration
// is the caller's next step.
common::Result<void> store_shortcut_settings(Shortcuts& shortcuts, const ShortcutSettings& settings);

}  // namespace vantorix::settings
