#pragma once

#include "cloud/cloud.h"
#include "common/result.h"

#include <chrono>
#include <string>

// Signing in: in the default browser with PKCE and a callback on 127.0.0.1 when the web
// application offers its own sessions, else in the sign-in window.
namespace vantorix::cloud {

inline constexpr std::string_view kSignInErrorEvent = "vantorix-sign-in-error";
// How long a browser sign-in waits for its callback.
inline constexpr std::chrono::seconds kBrowserSignInLimit{600};

// Starts the sign-in and returns at once: session mode opens the browser at the web
// application's sign-in page and waits in the background (success is announced as the account,
// failure as "vantorix-sign-in-error"); window mode shows the sign-in window and asks its page.
// Blocks briefly on the features probe: run on the pool for blocking work.
common::Result<void> sign_in(const Cloud& cloud, std::chrono::seconds limit = kBrowserSignInLimit);

// The name the web application shows for this computer: the host name, else "Linux computer".
std::string computer_name();

}  // namespace vantorix::cloud
