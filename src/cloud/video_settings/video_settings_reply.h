#pragma once

#include "cloud/video_settings/cloud_video_status.h"
#include "common/json/json.h"

#include <optional>
#include <string_view>

// The sharing settings of a cloud video as the backend's replies describe them. The replies are
// read leniently: a key that is missing or of another type takes its default, never an error,
// so that a newer or older backend still shows what it can.
// Thread-safe: pure functions.
namespace vantorix::cloud {

// From the "videos:get" record (anything but an object gives every default) and the
// "videos:analytics" reply when there is one; the share page is built on `web_url`.
CloudVideoSettings read_cloud_video_settings(const json::Value& video, const std::optional<json::Value>& analytics,
                                             std::string_view web_url);

// The four counts of an analytics reply; none when the reply is not an object. A count that is
// not a finite number of at least zero is 0; one with a fraction is rounded, halves away from zero.
std::optional<CloudVideoAnalytics> read_cloud_video_analytics(const json::Value& reply);

}  // namespace vantorix::cloud
