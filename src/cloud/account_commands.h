#pragma once

#include "cloud/account_state.h"
#include "cloud/cloud.h"
#include "common/result.h"

#include <optional>
#include <string>
#include <string_view>

// The interface's commands on the account. All but `account` block on the network or the token
// lock (run on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kOnlyMainWindow = "Only the Vantorix window can use your sign-in";
inline constexpr std::string_view kOrganizationsOff = "Organizations are turned off in Settings";
inline constexpr std::string_view kNotOneOfYours = "You are not a member of that organization";

// Checks the sign-in again: in session mode from the web application's session, in window mode
// from the sign-in window (12 s); a failed window request answers signed out without changing
// the stored account. Announces a changed account. Never fails. With nothing to check (signed
// out, no stored session, no sign-in window) it answers signed out without any network request.
AccountState refresh_account(const Cloud& cloud);

// Works in the organisation (none: the Personal account) from now on: the choice is remembered,
// announced, and a token for the new scope obtained (20 s for the window), announced again.
common::Result<AccountState> set_active_tenant(const Cloud& cloud, const std::optional<std::string>& organization_id);

// A token for the interface's own backend client, for the main window alone; null while signed
// out or when none comes (12 s for the window). `force` drops the cached tokens first.
common::Result<std::optional<std::string>> cloud_token(const Cloud& cloud, std::string_view calling_window, bool force);

// Signs out in whichever mode applies; every failure on the way is dropped and the local state
// always reset.
void perform_sign_out(const Cloud& cloud);

}  // namespace vantorix::cloud
