#pragma once

#include "cloud/cloud.h"
#include "common/result.h"
#include "settings/cloud_settings.h"

namespace vantorix::cloud {

inline constexpr std::string_view kSettingsUnavailable = "Settings are unavailable";

// Checks both addresses (the web address first), writes `settings.json` and makes the new
// settings current. A new web address signs the account out and forgets the features probe, the
// session's active organisation, the organisation list and the sign-in window; a new web address
// or organisations switch forgets the cached tokens when their lock is free, marks them stale
// and announces the account; switching organisations off while signed in brings the web session
// back to the personal space in the background. Answers the settings as stored.
// Main thread: never waits on the network or for the token lock.
common::Result<settings::Settings> save_settings(const Cloud& cloud, settings::Settings wanted);

// Obtains a token for the personal scope (allowing the sign-in window 12 s), so the web
// session leaves any organisation, then empties the token cache. Silent.
// Blocks: run on the pool for blocking work.
void settings_changed_task(const Cloud& cloud);

}  // namespace vantorix::cloud
