// Feeds arbitrary bytes to the project record's reader: it must fail cleanly or read, and a record
// it reads, undeclared members included, must write back to a text that reads to the same record
// and writes again to the same bytes.
#include "library/project/project.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace library = vantorix::library;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto project = library::parse_project_json(text);
  if (!project) return 0;
  const std::string written = library::serialize_project_pretty(*project);
  auto again = library::parse_project_json(written);
  if (!again || !(*again == *project)) std::abort();
  if (library::serialize_project_pretty(*again) != written) std::abort();
  return 0;
}
