#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The checks of every request to the loopback server, before any route runs.
namespace vantorix::app::web_shell {

// Host must name this server exactly: "127.0.0.1:PORT" or "localhost:PORT" (DNS rebinding sends
// another name).
bool is_own_host(std::string_view host, std::uint16_t port);

// The server's own origins: "http://127.0.0.1:PORT" and "http://localhost:PORT".
bool is_own_origin(std::string_view origin, std::uint16_t port);

// A request target split into its decoded path and its query.
struct Target {
  std::string path;
  std::string query;
};
// None when the target is not an absolute path or its percent-encoding is broken (or decodes to NUL).
std::optional<Target> parse_target(std::string_view target);

// The value of `name` in a query ("a=1&token=x"), percent-decoded.
std::optional<std::string> query_value(std::string_view query, std::string_view name);

}  // namespace vantorix::app::web_shell
