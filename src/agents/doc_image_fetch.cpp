#include "agents/doc_image_fetch.h"

#include "agents/public_address.h"
#include "cloud/sharing/screenshots/cloud_image_fetch.h"
#include "common/app_error.h"
#include "common/ascii_case.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <utility>

namespace vantorix::agents {
namespace {

using common::AppError;

constexpr int kMaxRedirects = 5;
// For the link and its redirects together: long enough for the largest image on a slow line; a
// stalled server must not hold a worker.
constexpr std::chrono::minutes kFetchTimeout{5};
constexpr std::chrono::seconds kStallLimit{30};
constexpr std::array<std::string_view, 3> kInwardSuffixes = {".local", ".localhost", ".internal"};
constexpr std::array<long, 5> kRedirectStatuses = {301, 302, 303, 307, 308};

bool is_address_literal(std::string_view host) {
  // The URL parser writes every IPv4 form ("0x7f.1", "2130706433") as four decimal parts.
  return host.starts_with('[') || std::ranges::all_of(host, [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// Visible ASCII, blanks and tabs, beginning with exactly "image/".
bool is_image_type(std::optional<std::string_view> type) {
  if (!type || !type->starts_with("image/")) return false;
  return std::ranges::all_of(*type, [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7e); });
}

// A redirect's Location read against the address it came from: absolute, scheme-relative,
// absolute-path or path-relative. None when no address comes of it.
std::optional<platform::Url> redirect_target(const platform::Url& from, std::string_view location) {
  if (auto absolute = platform::parse_url(location)) return absolute;
  if (!from.host) return std::nullopt;
  if (location.starts_with("//")) return platform::parse_url(from.scheme + ":" + std::string(location));
  std::string origin = from.scheme + "://" + *from.host;
  if (from.port) origin += ":" + std::to_string(*from.port);
  if (location.starts_with('/')) return platform::parse_url(origin + std::string(location));
  const std::string folder = from.path.substr(0, from.path.rfind('/') + 1);
  return platform::parse_url(origin + (folder.empty() ? "/" : folder) + std::string(location));
}

common::Result<void> refuse_inward_peer(const platform::HttpPeer& peer) {
  if (peer.is_pinned || is_public_address(peer.address)) return {};
  return AppError::message(std::string(kNotAnImageLink));
}

}  // namespace

bool is_fetchable_image_link(const platform::Url& link) {
  if (link.scheme != "https" || !link.username.empty() || !link.password.empty() || !link.host) return false;
  std::string host = common::ascii_lower(*link.host);
  // "name.local." is the same name as "name.local".
  const std::string_view name = std::string_view(host).substr(0, host.ends_with('.') ? host.size() - 1 : host.size());
  if (name.find('.') == std::string_view::npos || is_address_literal(name)) return false;
  return std::ranges::none_of(kInwardSuffixes, [&](std::string_view suffix) { return name.ends_with(suffix); });
}

common::Result<std::string> fetch_article_image(platform::HttpClient& http, std::string_view url) {
  std::optional<platform::Url> link = platform::parse_url(url);
  const auto deadline = std::chrono::steady_clock::now() + kFetchTimeout;
  for (int redirects = 0;; ++redirects) {
    if (!link || !is_fetchable_image_link(*link)) return AppError::message(std::string(kNotAnImageLink));
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) return AppError::message(std::string(kImageNotDownloaded));
    platform::HttpRequest request;
    request.url = link->href();
    request.timeout = left;
    request.stall_limit = kStallLimit;
    request.max_body_bytes = cloud::kMaxCloudImageBytes;
    request.check_peer = &refuse_inward_peer;
    auto response = http.send(request);
    if (!response) return response.error();
    const auto location = response->header("Location");
    if (std::ranges::find(kRedirectStatuses, response->status) != kRedirectStatuses.end() && location) {
      if (redirects == kMaxRedirects) return AppError::message(std::string(kImageNotDownloaded));
      link = redirect_target(*link, *location);
      continue;
    }
    if (response->status < 200 || response->status > 299) return AppError::message(std::string(kImageNotDownloaded));
    if (!is_image_type(response->header("Content-Type"))) return AppError::message(std::string(kLinkNotAnImage));
    if (response->is_over_body_limit) return AppError::message(std::string(kArticleImageTooLarge));
    if (response->body.empty()) return AppError::message(std::string(kArticleImageEmpty));
    return std::move(response->body);
  }
}

}  // namespace vantorix::agents
