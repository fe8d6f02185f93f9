#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::test_support {

// What a server wrote back on one connection until it closed it, split where HTTP splits it.
struct RawAnswer {
  // Every byte received; empty when the connection failed.
  std::string bytes;
  unsigned status = 0;
  // The head's lines after the status line, each without its CR LF, joined by "\n".
  std::string header_lines;
  std::string body;
};

// Connects to 127.0.0.1:`port`, sends `request` as it stands, shuts its sending side only when
// `close_sending` says so, and reads until the server closes (at most `within`).
RawAnswer exchange_raw(std::uint16_t port, std::string_view request, bool close_sending = false,
                       std::chrono::milliseconds within = std::chrono::seconds(60));

// A request head with the given lines and body and a Content-Length of the body's size.
std::string post_request(std::string_view target, std::string_view header_lines, std::string_view body);

}  // namespace vantorix::test_support
