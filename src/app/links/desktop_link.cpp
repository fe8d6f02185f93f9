/*
 * Reads a link by parsing it as a URL, checking its fixed parts and video id, and only then
 * looking for a server among the query values.
 */
#include "app/links/desktop_link.h"

#include "cloud/cloud_video_id.h"
#include "platform/form_encoding.h"
#include "platform/url.h"

namespace vantorix::app {
namespace {

constexpr std::string_view kScheme = "vantorix";
constexpr std::string_view kEditAction = "edit";

// Strips the ends only: "/abc/" gives "abc", while "/a/b" gives "a/b", whose inner slash then
// fails the id check.
std::string_view trim_slashes(std::string_view text) {
  while (!text.empty() && text.front() == '/') text.remove_prefix(1);
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return text;
}

// Trailing slashes go before the parse, so the text that is checked is the text that is returned.
std::optional<std::string> usable_server(std::string value) {
  while (!value.empty() && value.back() == '/') value.pop_back();
  auto parsed = platform::parse_url(value);
  if (!parsed || (parsed->scheme != "http" && parsed->scheme != "https") || !parsed->host || parsed->host->empty()) {
    return std::nullopt;
  }
  // The value as the web application wrote it, not the parser's normal form.
  return value;
}

}  // namespace

std::optional<DesktopLink> parse_deep_link(std::string_view text) {
  auto url = platform::parse_url(text);
  // An absent host compares unequal to the action, so a link without one is refused here too.
  if (!url || url->scheme != kScheme || url->host != kEditAction || url->has_opaque_path) return std::nullopt;
  const std::string_view id = trim_slashes(url->path);
  if (!cloud::is_cloud_video_id(id)) return std::nullopt;
  DesktopLink link{std::string(kEditAction), std::string(id), std::nullopt};
  if (url->query) {
    for (auto& [name, value] : platform::form_decode(*url->query)) {
      if (name != "server") continue;
      link.server = usable_server(std::move(value));
      // The first "server" decides even when it is unusable; a later one is not tried.
      break;
    }
  }
  return link;
}

common::json::Value serialize_desktop_link(const DesktopLink& link) { return common::json::to_value(link); }

}  // namespace vantorix::app
