#pragma once

#include "common/guarded.h"
#include "common/json/json.h"
#include "common/result.h"
#include "settings/keystroke_settings.h"
#include "settings/keystroke_settings_store.h"

// The commands of the keystroke overlay settings.
namespace vantorix::settings {

namespace json = common::json;

// The reply of both commands (written compact): the settings in force and whether the desktop
// lets the application listen to keys right now.
struct KeystrokeSettingsReply {
  KeystrokeSettings settings;
  bool permission = false;

  friend bool operator==(const KeystrokeSettingsReply&, const KeystrokeSettingsReply&) = default;
};

constexpr auto json_record(json::Tag<KeystrokeSettingsReply>) {
  return json::record<KeystrokeSettingsReply>("KeystrokeSettingsReply",
                                              json::required("settings", &KeystrokeSettingsReply::settings),
                                              json::required("permission", &KeystrokeSettingsReply::permission));
}

// The settings in force (the defaults while the guard is poisoned) and the access now. Main thread.
KeystrokeSettingsReply keystroke_settings(common::Guarded<KeystrokeSettingsStore>& store);

// Writes `keystrokes.json`, then puts the settings in force. A File error leaves the store as it
// was; a poisoned guard after the write gives "Settings are unavailable" (the file already holds
// the new settings). When keys are to be logged without access, asks the desktop for it once;
// the reply's permission is asked afresh and may still be false. Main thread.
common::Result<KeystrokeSettingsReply> save_keystroke_settings(common::Guarded<KeystrokeSettingsStore>& store,
                                                               const KeystrokeSettings& settings);

}  // namespace vantorix::settings
