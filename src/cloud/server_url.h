#pragma once

#include "common/result.h"

#include <string>
#include <string_view>

// The addresses of the web application and the backend deployment as the settings keep them.
// Thread-safe: pure functions.
namespace vantorix::cloud {

// The address checked and in its standard form: trimmed, parsed as an absolute URL, https (or
// http on "localhost" or "127.0.0.1"), serialised with the scheme and host in lower case and the
// default port left out, without trailing "/". Fails with "{text} is not a valid URL" (the text
// as given) or "Use an https:// address (http:// only for localhost)".
common::Result<std::string> normalize_server_url(std::string_view text);

// The text without any of its trailing "/".
std::string_view without_trailing_slashes(std::string_view url);

// Two base addresses name the same server when they are equal after every trailing "/" is
// removed from each; letter case counts.
bool same_server_url(std::string_view a, std::string_view b);

}  // namespace vantorix::cloud
