#pragma once

#include "cloud/cloud.h"

#include <string_view>

// Whether the web application the person is connected to serves guide pages, found out from a
// fixed probe page. Thread-safe; blocks on the network for at most 10 s (run it on the pool for
// blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kGuideSiteProbePath = "/p/vantorix-desktop-check";

// "on", "off" or "unknown"; every network or reply problem is "unknown", never a failure.
std::string_view guide_site_status(const Cloud& cloud);

}  // namespace vantorix::cloud
