/*
 * Converts an edit state that holds its items in flat lists into one that holds them in tracks.
 * The check for the current form comes first, so a converted state is not converted again. The
 * tracks are then built from the old members, and only after that is the state copied and its
 * replaced members swapped for the new ones. The input is only read, and members the converter
 * does not know pass through with the copy.
 */
#include "library/edit/edit_state_migration.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace vantorix::library {

namespace json = common::json;

namespace {

// Used both by the check and by the converter, so what the converter writes is what the check
// accepts.
constexpr std::uint64_t kTrackFormVersion = 3;

// Replaced by the converter; everything else in an older state is carried over.
constexpr std::array<std::string_view, 6> kReplacedMembers = {"version",      "textOverlays", "objects",
                                                              "interactions", "timeline",     "tracks"};
// The order here is the order of the tracks in the result. These tracks get only a type and an id,
// no items.
constexpr std::array<std::string_view, 5> kVideoTrackIds = {"video", "screen", "cuts", "zoom", "layout"};
constexpr std::array<std::string_view, 8> kObjectKinds = {"rectangle", "ellipse", "arrow", "callout",
                                                          "image",     "gif",     "video", "sticker"};

// A missing `kind` or one that is not a string gives false. The match is exact, so "Arrow" is not
// "arrow".
bool is_object_kind(const json::Value& item) {
  const std::string* kind = item.find("kind") ? item.find("kind")->string_if() : nullptr;
  return kind != nullptr && std::ranges::find(kObjectKinds, *kind) != kObjectKinds.end();
}

// Every object of `list` (when it is an array), copied, with its `kind` set to `kind`.
json::Value collect_kind_items(const json::Value* list, std::string_view kind) {
  json::Value items = json::Value::array();
  if (list == nullptr || !list->is_array()) return items;
  for (const json::Value& element : list->as_array()) {
    // Elements that are not objects are skipped: from [{"id": "a"}, 5, null] one item comes out.
    if (!element.is_object()) continue;
    json::Value item = element;
    item.set("kind", kind);
    items.push_back(std::move(item));
  }
  return items;
}

// Unlike collect_kind_items, this keeps each item's own `kind`, because one list mixes several
// kinds. An element whose kind is missing or not in kObjectKinds is left out.
json::Value collect_objects(const json::Value* list) {
  json::Value items = json::Value::array();
  if (list == nullptr || !list->is_array()) return items;
  for (const json::Value& element : list->as_array()) {
    if (element.is_object() && is_object_kind(element)) items.push_back(element);
  }
  return items;
}

json::Value make_overlay_track(std::string_view id, std::string_view name, json::Value items) {
  json::Value track = json::Value::object();
  track.set("type", "overlay");
  track.set("id", id);
  track.set("name", name);
  track.set("hidden", false);
  track.set("locked", false);
  track.set("items", std::move(items));
  return track;
}

// Anything but the boolean false counts as switched on.
bool is_enabled(const json::Value* interactions, std::string_view key) {
  const json::Value* flag = interactions ? interactions->find(key) : nullptr;
  return !(flag != nullptr && flag->is_bool() && !flag->as_bool());
}

// Without old interactions both switches are on and there is no `keyStyle`. For {"clicksEnabled":
// false, "keysEnabled": 0} the result is false and true, since 0 is not a boolean. The `clicks`
// and `keys` lists are not copied here because they become tracks.
json::Value converted_interactions(const json::Value* interactions) {
  json::Value result = json::Value::object();
  result.set("clicksEnabled", is_enabled(interactions, "clicksEnabled"));
  result.set("keysEnabled", is_enabled(interactions, "keysEnabled"));
  const json::Value* key_style = interactions ? interactions->find("keyStyle") : nullptr;
  if (key_style != nullptr && key_style->is_object()) result.set("keyStyle", *key_style);
  return result;
}

}  // namespace

bool is_current_edit_state(const json::Value& state) {
  const json::Value* version = state.find("version");
  const json::Value* tracks = state.find("tracks");
  return version != nullptr && version->to_u64() == kTrackFormVersion && tracks != nullptr && tracks->is_array();
}

std::optional<json::Value> migrate_edit_state(const json::Value& state) {
  if (!state.is_object() || is_current_edit_state(state)) return std::nullopt;
  const json::Value* found = state.find("interactions");
  // An `interactions` that is not an object counts as absent, which leaves the click and key
  // tracks empty.
  const json::Value* interactions = found != nullptr && found->is_object() ? found : nullptr;

  json::Value tracks = json::Value::array();
  for (const std::string_view id : kVideoTrackIds) {
    json::Value track = json::Value::object();
    track.set("type", "video");
    track.set("id", id);
    tracks.push_back(std::move(track));
  }
  // The overlay tracks are added even when their list is missing; they then have an empty `items`
  // array.
  tracks.push_back(make_overlay_track("text", "Text", collect_kind_items(state.find("textOverlays"), "text")));
  tracks.push_back(make_overlay_track("objects", "Objects", collect_objects(state.find("objects"))));
  tracks.push_back(make_overlay_track(
      "clicks", "Clicks", collect_kind_items(interactions ? interactions->find("clicks") : nullptr, "click")));
  tracks.push_back(make_overlay_track("keys", "Keys",
                                      collect_kind_items(interactions ? interactions->find("keys") : nullptr, "key")));

  json::Value migrated = state;
  // Erasing has to come before the sets below: "version", "interactions" and "tracks" are also in
  // kReplacedMembers, so the other order would remove the new values.
  for (const std::string_view member : kReplacedMembers) migrated.erase(member);
  migrated.set("version", kTrackFormVersion);
  migrated.set("interactions", converted_interactions(interactions));
  migrated.set("tracks", std::move(tracks));
  return migrated;
}

json::Value upgrade_edit_state(json::Value state) {
  if (auto migrated = migrate_edit_state(state)) return *std::move(migrated);
  return state;
}

}  // namespace vantorix::library
