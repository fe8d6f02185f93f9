#pragma once

#include "common/result.h"
#include "platform/http_client.h"

#include <cstddef>
#include <string>
#include <string_view>

// `doc_fetch_image`: one image of a documentation article, downloaded for an agent's export. The
// address comes from the backend's export data through an agent, so it is held to the public
// internet: an https address of a dotted host name that is no address literal and no local
// name, fetched without credentials, never redirected, and connected only to a public address
// (a name that resolves into this computer's network reaches nothing).
namespace vantorix::agents {

inline constexpr std::string_view kNotADocImageLink = "Not an image link from Vantorix";
inline constexpr std::string_view kDocImageNotDownloaded = "The image could not be downloaded";
inline constexpr std::string_view kDocLinkNotAnImage = "That link is not an image";
inline constexpr std::string_view kDocImageTooLarge = "The image is too large";
inline constexpr std::string_view kDocImageEmpty = "The image is empty";
inline constexpr std::size_t kMaxDocImageBytes = 41'943'040;

// Refuses what may not be fetched with "Not an image link from Vantorix". Thread-safe: pure.
common::Result<void> check_doc_image_url(std::string_view url);

// The image's bytes unchanged. Fails with the link's refusal (nothing is sent then), the client's
// "Network error: {}", "The image could not be downloaded" for a status outside 2xx, "That link
// is not an image" without an image/ content type, "The image is too large" past 40 MiB and "The
// image is empty" for no bytes at all. Thread-safe; blocks on the network (run it on the pool for
// blocking work).
common::Result<std::string> fetch_doc_image(platform::HttpClient& http, std::string_view url);

}  // namespace vantorix::agents
