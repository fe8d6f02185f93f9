/*
 * Brings server addresses to one stored form and compares them. Comparing only strips trailing
 * slashes and does not parse, so addresses that differ in letter case count as different unless
 * both were normalised first.
 */
#include "cloud/server_url.h"

#include "common/white_space.h"
#include "platform/url.h"

namespace vantorix::cloud {
namespace {

constexpr std::string_view kHttpsOnly = "Use an https:// address (http:// only for localhost)";

bool is_local_host(const std::optional<std::string>& host) {
  return host && (*host == "localhost" || *host == "127.0.0.1");
}

}  // namespace

common::Result<std::string> normalize_server_url(std::string_view text) {
  auto url = platform::parse_url(common::trim_white_space(text));
  if (!url) return common::AppError::message(std::string(text) + " is not a valid URL");
  const bool is_secure = url->scheme == "https";
  const bool is_local_plain = url->scheme == "http" && is_local_host(url->host);
  if (!is_secure && !is_local_plain) return common::AppError::message(std::string(kHttpsOnly));
  // The helper returns a view into the serialised text, so the owning copy is made within the same
  // expression.
  return std::string(without_trailing_slashes(url->href()));
}

std::string_view without_trailing_slashes(std::string_view url) {
  while (url.ends_with('/')) url.remove_suffix(1);
  return url;
}

bool same_server_url(std::string_view a, std::string_view b) {
  return without_trailing_slashes(a) == without_trailing_slashes(b);
}

}  // namespace vantorix::cloud
