/*
 * Builds share page addresses and recognises them again. The check peels the base, "/s/" and the
 * token off in turn, then rebuilds the address with the function that builds new ones, so both
 * directions keep one form.
 */
#include "cloud/sharing/screenshots/share_url_check.h"

#include "cloud/server_url.h"

#include <algorithm>
#include <cstddef>

namespace vantorix::cloud {
namespace {

constexpr std::string_view kSharePath = "/s/";
constexpr std::size_t kShortestToken = 24;
constexpr std::size_t kLongestToken = 64;

bool is_ascii_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool is_share_token(std::string_view token) {
  return token.size() >= kShortestToken && token.size() <= kLongestToken &&
         std::ranges::all_of(token, is_ascii_hex_digit);
}

}  // namespace

std::string share_page_address(std::string_view web_url, std::string_view token) {
  return std::string(without_trailing_slashes(web_url)) + std::string(kSharePath) + std::string(token);
}

std::optional<std::string> share_url_on_site(std::string_view web_url, std::string_view address) {
  const std::string_view base = without_trailing_slashes(web_url);
  // Without a web address a bare "/s/…" would pass for a share page of nowhere.
  if (base.empty()) return std::nullopt;
  // Only a text prefix: with base "site", "sitex/s/…" passes here, but its rest "x/s/…" fails the
  // "/s/" test below.
  if (!address.starts_with(base)) return std::nullopt;
  std::string_view rest = address.substr(base.size());
  if (!rest.starts_with(kSharePath)) return std::nullopt;
  rest.remove_prefix(kSharePath.size());
  // The token must be the whole remainder, so a further "/", a query or a fragment is refused as
  // non-hexadecimal.
  if (!is_share_token(rest)) return std::nullopt;
  return share_page_address(base, rest);
}

std::optional<std::string> check_screenshot_share_url(const Cloud& cloud, const std::optional<std::string>& address) {
  if (!address) return std::nullopt;
  return share_url_on_site(cloud_settings_snapshot(cloud).web_url, *address);
}

}  // namespace vantorix::cloud
