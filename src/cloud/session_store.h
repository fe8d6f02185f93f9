#pragma once

#include "cloud/cloud.h"
#include "common/result.h"

#include <optional>
#include <string>
#include <string_view>

// The stored sign-in session: one Secret Service item per web application address, the one
// long-lived secret of the desktop. It is read from the store each time it is needed and kept
// nowhere else.
// Thread-safe.
namespace vantorix::cloud {

inline constexpr std::string_view kSessionService = "com.vantorix.desktop.session";

// "session:{webUrl without trailing /}".
std::string session_keychain_account(std::string_view web_url);

// None when nothing usable is stored; never fails.
std::optional<std::string> load_session_keychain(const Cloud& cloud, std::string_view web_url);

// Creates or replaces the item of the address. Fails with "Could not save the Vantorix session
// in the system keyring ({status})" with the store's status code.
common::Result<void> save_session_keychain(const Cloud& cloud, std::string_view web_url, std::string_view token);

// Forgets the stored session of the current address and signs the account out in memory:
// no active organisation, no cached token (waits for the token lock; the caller must not hold
// it), the signed-out account, no organisation list, tokens stale, the account announced.
// Never fails. Blocks: run on the pool for blocking work.
void remove_session_keychain(const Cloud& cloud);

}  // namespace vantorix::cloud
