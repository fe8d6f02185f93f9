#pragma once

#include "cloud/cloud.h"
#include "common/result.h"

#include <string>
#include <string_view>

// The bytes of an image of a cloud guide, for the interface, which never fetches storage
// addresses itself: only a signed https address on a storage host that the guide's own images
// use is fetched, so a page cannot make the core read arbitrary addresses.
// Thread-safe; blocks on the network (run it on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kNotACloudGuide = "Not a Vantorix guide";
inline constexpr std::string_view kGuideDeleted = "This guide was deleted.";
inline constexpr std::string_view kImageNotOfGuide = "That image is not part of this guide";

// The image's bytes. Fails with "Not a Vantorix guide" for an id that cannot name one (nothing
// is sent then), the token machinery's and the backend's sentences, "This guide was deleted.",
// "That image is not part of this guide", and fetch_cloud_image's sentences.
common::Result<std::string> cloud_sop_image(const Cloud& cloud, std::string_view sop_id, std::string_view url);

}  // namespace vantorix::cloud
