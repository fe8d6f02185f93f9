#include "app/startup/ui_port.h"

#include <charconv>

namespace vantorix::app {

common::Result<std::uint16_t> ui_port(std::optional<std::string_view> variable) {
  if (!variable) return kDefaultUiPort;
  std::uint16_t port = 0;
  const char* end = variable->data() + variable->size();
  auto [next, error] = std::from_chars(variable->data(), end, port);
  if (variable->empty() || error != std::errc() || next != end) {
    return common::AppError::message("VANTORIX_UI_PORT must be a port number from 0 to 65535");
  }
  return port;
}

}  // namespace vantorix::app
