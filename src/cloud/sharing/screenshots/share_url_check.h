#pragma once

#include "cloud/cloud.h"

#include <optional>
#include <string>
#include <string_view>

// Which share addresses the interface may hand back for a screenshot: only a share page of the
// web application configured now, "{web address}/s/{token}" with a token of 24 to 64 ASCII
// hexadecimal digits, is recorded beside a screenshot.
// Thread-safe: reads a snapshot of the settings.
namespace vantorix::cloud {

// A screenshot's share page: `web_url` without its trailing "/"s, "/s/" and the token.
std::string share_page_address(std::string_view web_url, std::string_view token);

// The address rebuilt from `web_url` (every trailing "/" removed), "/s/" and the token; none for
// any other address, and for every address while no web address is set.
std::optional<std::string> share_url_on_site(std::string_view web_url, std::string_view address);

// The same against the current web address; none when no address is given.
std::optional<std::string> check_screenshot_share_url(const Cloud& cloud, const std::optional<std::string>& address);

}  // namespace vantorix::cloud
