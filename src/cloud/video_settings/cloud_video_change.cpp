/*
 * Turns a JSON value into a CloudVideoChange in two steps: the value is split into its tag and its
 * body, then the tag picks the variant whose record reads the body. The position of a tag in the
 * list of kinds is the index of its variant, so the two must keep the same order.
 */
#include "cloud/video_settings/cloud_video_change.h"

#include "common/json/messages.h"
#include "common/json/tagged_value.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vantorix::cloud {
namespace {

constexpr std::string_view kTagKey = "kind";
// In the order of the variants.
constexpr std::array<std::string_view, 6> kKinds = {"details",    "permissions",    "cta",
                                                    "visibility", "regenerateLink", "password"};

template <std::size_t Index>
json::ReadResult<CloudVideoChange> read_variant(const json::Value& body) {
  using Body = std::variant_alternative_t<Index, decltype(CloudVideoChange::change)>;
  auto read = json::from_value<Body>(body);
  if (!read) return read.error();
  return CloudVideoChange{*std::move(read)};
}

template <std::size_t... Index>
json::ReadResult<CloudVideoChange> read_by_kind(std::string_view kind, const json::Value& body,
                                                std::index_sequence<Index...>) {
  // The fold below stops at the first kind that matches, so at most one body is read: "cta" stands
  // at index 2 and is read as a CtaChange. Still empty afterwards means that no kind matched,
  // which is distinct from a matched body that failed to read.
  std::optional<json::ReadResult<CloudVideoChange>> read;
  (void)((kind == kKinds[Index] ? (read.emplace(read_variant<Index>(body)), true) : false) || ...);
  if (!read) return json::Error(json::messages::unknown_variant(kind, kKinds));
  return *std::move(read);
}

}  // namespace

json::ReadResult<CloudVideoChange> read_cloud_video_change(const json::Value& value) {
  // Compares the counts only; the order has to be kept by hand.
  static_assert(std::variant_size_v<decltype(CloudVideoChange::change)> == kKinds.size());
  auto tagged = json::split_tagged_value(value, kTagKey, json::Codec<CloudVideoChange>::expected());
  if (!tagged) return tagged.error();
  return read_by_kind(tagged->tag, tagged->body, std::make_index_sequence<kKinds.size()>{});
}

}  // namespace vantorix::cloud
