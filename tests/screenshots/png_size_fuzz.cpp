#include "screenshots/png_size.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes: a size or a sentence, never a read past the end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto result = vantorix::screenshots::read_png_size(std::string_view(reinterpret_cast<const char*>(data), size));
  if (result && (result->width == 0 || result->height == 0)) __builtin_trap();
  return 0;
}
