#pragma once

#include "common/result.h"
#include "platform/http_client.h"

#include <cstddef>
#include <string>
#include <string_view>

// The guarded download of a picture from the backend's storage for the interface: a plain GET
// (no token), a 2xx answer, at most 40 MiB, and PNG, JPEG or WebP data only.
// Thread-safe; blocks on the network (run it on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::size_t kMaxCloudImageBytes = 41'943'040;
inline constexpr std::string_view kImageTooLarge = "That image is too large to read";
inline constexpr std::string_view kNotAnImage = "That image is not a PNG, JPEG or WebP image";

// Whether the bytes start as a PNG, JPEG or WebP file does.
bool has_image_signature(std::string_view bytes);

// The picture's bytes as they arrived. Fails with the network error when no whole answer came,
// "Vantorix storage refused the image ({status})", "That image is too large to read" (an
// announced length over the limit is refused as such) or "That image is not a PNG, JPEG or WebP
// image".
common::Result<std::string> fetch_cloud_image(platform::HttpClient& http, const std::string& url);

}  // namespace vantorix::cloud
