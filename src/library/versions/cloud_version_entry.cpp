/*
 * Builds a local version record from one JSON entry of a cloud video. The id and the edit state
 * are checked first, and an unusable one drops the whole entry. After that nothing ends the work:
 * a name, title, order or list of the wrong type falls back to a default or stays absent, and no
 * error is reported.
 */
#include "library/versions/cloud_version_entry.h"

#include "common/json/whole_number.h"
#include "library/edit/edit_state_migration.h"
#include "library/versions/version_name.h"
#include "library/versions/version_rules.h"

#include <algorithm>
#include <limits>
#include <string>

namespace vantorix::library {
namespace {

namespace json = common::json;

// A missing key and a value of another type both give none; an object is copied, so `entry` stays
// as it was.
std::optional<json::Value> object_member(const json::Value& entry, std::string_view key) {
  const json::Value* found = entry.find(key);
  if (found == nullptr || !found->is_object()) return std::nullopt;
  return *found;
}

// A whole number of at least 0 as it stands, capped at 32 bits; 0 for anything else.
std::uint32_t order_of(const json::Value& entry) {
  const json::Value* order = entry.find("order");
  const auto whole = order != nullptr ? order->to_u64() : std::nullopt;
  if (!whole) return 0;
  // The cap comes before the cast, which would otherwise wrap: 4294967296 becomes 4294967295, not
  // 0.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(*whole, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

std::optional<ProjectVersion> version_from_cloud_entry(const json::Value& entry, std::uint64_t now_ms) {
  const json::Value* id = entry.find("versionId");
  if (id == nullptr || !id->is_string()) return std::nullopt;
  // "main" is refused because it stands for the project's own edit, which is no item of the
  // `versions` list.
  if (id->as_string() == kMainVersionId || !is_valid_version_id(id->as_string())) return std::nullopt;
  auto edit_state = object_member(entry, "editState");
  if (!edit_state) return std::nullopt;

  ProjectVersion version;
  version.id = id->as_string();
  const json::Value* kind = entry.find("kind");
  // Only the exact text "clip" makes a clip; a missing or different kind becomes a plain version.
  const bool is_clip = kind != nullptr && kind->is_string() && kind->as_string() == kVersionKindClip;
  version.kind = std::string(is_clip ? kVersionKindClip : kVersionKindVersion);
  const json::Value* name = entry.find("name");
  // The kind has to be settled by now, since it picks the default name. A missing or non-string
  // name goes in as empty text, which yields that default.
  version.name = normalize_version_name(name != nullptr && name->is_string() ? name->as_string() : "",
                                        is_clip ? kDefaultClipName : kDefaultVersionName);
  version.order = order_of(entry);
  version.edit_state = upgrade_edit_state(*std::move(edit_state));
  const json::Value* zoom_effects = entry.find("zoomEffects");
  if (zoom_effects != nullptr && zoom_effects->is_array()) version.zoom_effects = zoom_effects->as_array();
  const json::Value* title = entry.find("title");
  if (title != nullptr && title->is_string()) version.title = title->as_string();
  version.caption_style = object_member(entry, "captionStyle");
  version.export_settings = object_member(entry, "exportSettings");
  version.web_revision = json::rounded_count(entry.find("editRevision"));
  version.created_at = now_ms;
  version.updated_at = now_ms;
  return version;
}

}  // namespace vantorix::library
