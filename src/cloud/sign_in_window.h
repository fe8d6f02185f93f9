#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "cloud/token_reply.h"
#include "common/result.h"

#include <string>
#include <string_view>

// The hidden window "vantorix-auth" that shows the web application when it has no sign-in
// sessions of its own: a script injected into its pages reads the page's Clerk session and
// answers token requests through `auth_token_ready`.
namespace vantorix::cloud {

inline constexpr std::string_view kSignInWindow = "vantorix-auth";
inline constexpr std::string_view kRequestTokenScript =
    "window.__vantorixRequestToken && window.__vantorixRequestToken()";
inline constexpr std::string_view kSignOutScript = "window.__vantorixSignOut && window.__vantorixSignOut()";

enum class WindowVisibility { Hidden, Shown };

// The existing window (shown and focused when asked), or a new one at "{webUrl}/videos".
// Fails with the URL parser's text or "Could not open the sign-in window: {}".
// Blocks while the main thread creates the window when called from another thread.
common::Result<void> open_sign_in_window(const Cloud& cloud, WindowVisibility visibility);

// The script text that asks the window's page for a token for the scope.
std::string request_window_token(const TenantScope& scope, bool refresh);

// The script run at the start of every page of the sign-in window.
std::string_view sign_in_window_script();

// A reply of the window's page: stores the account a token brings, rebuilds the organisation
// list, hides the window when the reply completes a sign-in, announces a changed account and
// answers the waiting request of the same scope (or asks the page again for that scope).
// Does nothing for any other window. Main thread.
void auth_token_ready(const Cloud& cloud, const TokenReply& reply, std::string_view calling_window);

}  // namespace vantorix::cloud
