#pragma once

#include "common/result.h"
#include "platform/http_client.h"
#include "platform/url.h"

#include <string>
#include <string_view>

// One article image downloaded for an agent's export. The link comes from an agent, so it may
// name any place: only https links to public host names are fetched, the address connected to
// must be a public one (a public name pointing inward reaches no local service), and each
// redirect is judged again as a new link.
// Thread-safe; blocks on the network (run it on the pool for blocking work).
namespace vantorix::agents {

inline constexpr std::string_view kNotAnImageLink = "Not an image link from Vantorix";
inline constexpr std::string_view kImageNotDownloaded = "The image could not be downloaded";
inline constexpr std::string_view kLinkNotAnImage = "That link is not an image";
inline constexpr std::string_view kArticleImageTooLarge = "The image is too large";
inline constexpr std::string_view kArticleImageEmpty = "The image is empty";

// Whether an agent's link may be fetched at all: https, no user name or password, a host name
// with a dot that is no address literal and does not end in .local, .localhost or .internal.
bool is_fetchable_image_link(const platform::Url& link);

// `doc_fetch_image`: the image's bytes as they arrived. A plain GET (the client's user agent, no
// authorisation, no cookies) followed through at most five redirects. Fails with "Not an image
// link from Vantorix" for a link (or a redirect's target) that is refused or leads to an inward
// address, the network error, "The image could not be downloaded" for a status outside 2xx,
// "That link is not an image" without an image/ content type, "The image is too large" past
// 40 MiB received (or announced), and "The image is empty".
common::Result<std::string> fetch_article_image(platform::HttpClient& http, std::string_view url);

}  // namespace vantorix::agents
