/*
 * Downloads one picture for a documentation export, refusing links that are not plain https
 * addresses of a public-looking host. The link is checked as text before any request is made, and
 * the client is then told to limit which peers it may reach. The response has to pass status,
 * type, size and emptiness in that order, and the first test to fail decides the error.
 */
#include "agents/doc_image_fetch.h"

#include "common/app_error.h"
#include "platform/url.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

namespace vantorix::agents {
namespace {

using common::AppError;

// Long enough for the largest picture on a slow line; a stalled server must not hold a worker forever.
constexpr std::chrono::minutes kImageTimeout{5};
// The leading dot makes these match whole labels: "nas.local" is refused, "nas.notlocal" is not.
constexpr std::array<std::string_view, 3> kLocalSuffixes{".local", ".localhost", ".internal"};

AppError not_a_link() { return AppError::message(std::string(kNotADocImageLink)); }

// Looks only at the characters, not at ranges or the number of parts, so "999.1" counts as a
// literal too.
bool is_ipv4_literal(std::string_view host) {
  return !host.empty() && std::ranges::all_of(host, [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(),
                         [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// Visible ASCII and tabs only, beginning with exactly "image/".
bool is_image_type(std::string_view type) {
  const bool readable = std::ranges::all_of(type, [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); });
  return readable && type.starts_with("image/");
}

}  // namespace

common::Result<void> check_doc_image_url(std::string_view url) {
  const auto parsed = platform::parse_url(url);
  if (!parsed || parsed->scheme != "https" || !parsed->username.empty() || !parsed->password.empty() || !parsed->host ||
      parsed->host->empty()) {
    return not_a_link();
  }
  // The suffixes are compared byte for byte, so "NAS.LOCAL" must be lowered first to be caught.
  const std::string host = ascii_lower(*parsed->host);
  // A name without a dot, such as "localhost", is refused here, as is a bracketed IPv6 literal.
  if (host.find('.') == std::string::npos || host.starts_with('[') || is_ipv4_literal(host)) return not_a_link();
  if (std::ranges::any_of(kLocalSuffixes, [&](std::string_view suffix) { return host.ends_with(suffix); }))
    return not_a_link();
  return {};
}

common::Result<std::string> fetch_doc_image(platform::HttpClient& http, std::string_view url) {
  if (auto checked = check_doc_image_url(url); !checked) return checked.error();
  platform::HttpRequest request;
  request.method = platform::HttpMethod::Get;
  request.url = std::string(url);
  request.timeout = kImageTimeout;
  request.max_body_bytes = kMaxDocImageBytes;
  // The check above sees only the host's spelling; a public-looking name can still resolve to a
  // private address, which this setting covers at connection time.
  request.peers = platform::PeerAddresses::PublicOnly;
  auto response = http.send(request);
  if (!response) return response.error();
  if (response->status < 200 || response->status > 299) return AppError::message(std::string(kDocImageNotDownloaded));
  const auto type = response->header("Content-Type");
  // Tested before the size, so an oversized web page is reported as not an image rather than as
  // too large.
  if (!type || !is_image_type(*type)) return AppError::message(std::string(kDocLinkNotAnImage));
  if (response->is_over_body_limit) return AppError::message(std::string(kDocImageTooLarge));
  if (response->body.empty()) return AppError::message(std::string(kDocImageEmpty));
  return std::move(response->body);
}

}  // namespace vantorix::agents
