// Feeds arbitrary bytes to the accelerator parser: it must fail cleanly or parse, and what it
// parses must print to a canonical text that parses to the same combination and identity.
#include "platform/accelerator.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace platform = vantorix::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto accelerator = platform::parse_accelerator(text);
  if (!accelerator) return 0;
  auto again = platform::parse_accelerator(accelerator->text());
  if (!again || !(*again == *accelerator) || again->identity() != accelerator->identity()) std::abort();
  return 0;
}
