// Any bytes: the parser never crashes, and what it accepts serialises to an address that parses
// back to the same thing (the standard's own idempotence), whose form values decode to UTF-8.
#include "common/json/utf8.h"
#include "platform/form_encoding.h"
#include "platform/url.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto url = vantorix::platform::parse_url(text)) {
    const std::string href = url->href();
    auto again = vantorix::platform::parse_url(href);
    if (!again || *again != *url || again->href() != href) std::abort();
  }
  for (const auto& [name, value] : vantorix::platform::form_decode(text)) {
    if (!vantorix::common::json::is_valid_utf8(name) || !vantorix::common::json::is_valid_utf8(value)) std::abort();
    auto round = vantorix::platform::form_decode(vantorix::platform::form_encode(name) + "=" +
                                                 vantorix::platform::form_encode(value));
    if (round.size() != 1 || round[0].first != name || round[0].second != value) std::abort();
  }
  return 0;
}
