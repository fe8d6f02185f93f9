#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::platform {

// An absolute address parsed by the rules of the WHATWG URL Standard, for what the application
// parses: its own links (vantorix://…) and the web addresses they carry. Components are kept in
// their serialised, percent-encoded form. Not covered, and refused as failures: relative
// references (there is no base), "file:" addresses, hosts of special schemes with non-ASCII
// letters (their IDNA mapping), and text that is not valid UTF-8, so that no address is ever
// read differently from a browser.
struct Url {
  std::string scheme;  // lower case, without ":"
  std::string username;
  std::string password;
  std::optional<std::string> host;    // none: no authority; may be empty for non-special schemes
  std::optional<std::uint16_t> port;  // none: absent or the scheme's default
  std::string path;                   // "/a/b", or an opaque path ("edit/abc" of "vantorix:edit/abc")
  bool has_opaque_path = false;
  std::optional<std::string> query;     // without "?"
  std::optional<std::string> fragment;  // without "#"

  // http, https, ws, wss and ftp (and file): their hosts are domains or IP addresses.
  bool is_special() const;
  // The whole address as the standard serialises it; parsing it again gives the same address.
  std::string href() const;

  friend bool operator==(const Url&, const Url&) = default;
};

// None when the text is no valid absolute address.
std::optional<Url> parse_url(std::string_view text);

}  // namespace vantorix::platform
