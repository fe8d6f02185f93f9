#pragma once

#include "cloud/cloud.h"
#include "common/result.h"

#include <string>
#include <string_view>

// The picture of a screenshot uploaded to the web application, for the interface, which never
// fetches storage addresses itself: the address is the one the backend lists for that screenshot
// of the person's active organisation.
// Thread-safe; blocks on the network (run it on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kNotACloudScreenshot = "Not a Vantorix screenshot";
inline constexpr std::string_view kScreenshotNoLongerOnline = "That screenshot is no longer on Vantorix";

// The picture's bytes. Fails with "Not a Vantorix screenshot" for an id that cannot name one
// (nothing is sent then), the token machinery's and the backend's sentences, the JSON reader's
// text for a list that does not read, "That screenshot is no longer on Vantorix" when the first
// listed screenshot of that id is missing or has no address, and fetch_cloud_image's sentences.
common::Result<std::string> cloud_screenshot_image(const Cloud& cloud, std::string_view screenshot_id);

}  // namespace vantorix::cloud
