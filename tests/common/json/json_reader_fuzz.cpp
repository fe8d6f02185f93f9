// Feeds arbitrary bytes to the reader: it must fail cleanly or read, and whatever it reads must
// write back to text that reads to the same tree.
#include "common/json/json.h"
#include "sample_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace json = vantorix::common::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  (void)json::from_text<vantorix::test_records::Sample>(text);

  auto tree = json::parse(text);
  if (!tree) return 0;
  (void)json::from_value<vantorix::test_records::Sample>(*tree);
  for (json::Style style : {json::Style::Pretty, json::Style::Compact}) {
    auto again = json::parse(json::to_text(*tree, style));
    if (!again || !(*again == *tree)) std::abort();
  }
  return 0;
}
