#pragma once

#include "common/json/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantorix::app {

// A link of the web application that opens one of its cloud videos here for editing:
// vantorix://edit/{videoId}?server={address}.
struct DesktopLink {
  std::string action;                 // always "edit"
  std::string video_id;               // 1 to 64 of A-Z, a-z, 0-9 and "_"
  std::optional<std::string> server;  // an http(s) address with a host, without trailing "/"

  friend bool operator==(const DesktopLink&, const DesktopLink&) = default;
};

// {"action","videoId","server"}, the server null when absent: the payload of "desktop-link" and
// the answer of take_desktop_link.
constexpr auto json_record(common::json::Tag<DesktopLink>) {
  namespace json = common::json;
  return json::record<DesktopLink>("DesktopLink", json::required("action", &DesktopLink::action),
                                   json::required("videoId", &DesktopLink::video_id),
                                   json::required_nullable("server", &DesktopLink::server));
}

// The link in the text, none when it is no desktop link: scheme "vantorix" in any case, host
// exactly "edit", the path's video id between any "/"s (in its percent-encoded form, so an
// encoded or inner character refuses it), and the first "server" query value (form-decoded)
// when it is an http or https address with a host. A link whose server is unusable is kept
// without one. Pure; never fails.
std::optional<DesktopLink> parse_deep_link(std::string_view text);

// The JSON form as an event payload (whose members a JSON value keeps in key order).
common::json::Value serialize_desktop_link(const DesktopLink& link);

}  // namespace vantorix::app
