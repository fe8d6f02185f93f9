// Feeds arbitrary text to the walk that finds a document's image references: whatever the reader
// accepts, the walk must end, and find exactly what a plain recursive walk finds.
#include "sop/store/asset_refs.h"

#include "common/json/json.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

namespace json = vantorix::common::json;

namespace {

void walk(const json::Value& value, std::set<std::string>& refs) {
  if (value.is_array()) {
    for (const json::Value& element : value.as_array()) walk(element, refs);
  } else if (value.is_object()) {
    for (const json::Member& member : value.members()) {
      const std::string_view key = member.key;
      const bool is_reference = key == "assetId" || key == "sourceAssetId" || key == "renderedAssetId" ||
                                key == "coverAssetId" || key == "logoAssetId";
      if (is_reference && member.value.is_string()) refs.insert(member.value.as_string());
      walk(member.value, refs);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto document = json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!document) return 0;
  std::set<std::string> expected;
  walk(*document, expected);
  if (vantorix::sop::collect_sop_asset_refs(*document) != expected) std::abort();
  return 0;
}
