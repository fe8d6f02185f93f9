/*
 * Matches a header value against the allowed names by removing the prefix, then comparing the rest
 * with each name and port.
 */
#include "common/loopback_names.h"

#include <string>

namespace vantorix::common {

bool names_loopback_server(std::string_view text, std::string_view prefix, std::uint16_t port,
                           std::initializer_list<std::string_view> names) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  const std::string port_text = std::to_string(port);
  for (const std::string_view name : names) {
    // The length test comes first, keeping the index in range: "localhost:8080" needs 9 + 1 + 4
    // characters.
    if (text.size() == name.size() + 1 + port_text.size() && text.starts_with(name) && text[name.size()] == ':' &&
        text.substr(name.size() + 1) == port_text) {
      return true;
    }
  }
  return false;
}

}  // namespace vantorix::common
