#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library {

namespace json = common::json;

// A recording holds at most this many edits, Main included.
inline constexpr std::size_t kMaxEditsPerRecording = 50;
inline constexpr std::string_view kInvalidOrDuplicateVersionId = "Invalid or duplicate version id";
inline constexpr std::string_view kInvalidVersionKind = "A version's kind is version or clip";

// "A recording can have up to {limit} versions, Main included (this one has {edits})."
std::string too_many_versions(std::size_t edits);

// One version to create, as the interface sends it: the caller chooses the id and sends the edit
// state to start from. Members not declared here are ignored.
struct NewVersion {
  std::string id;
  std::string name;  // may be blank: the kind's default name is used
  std::string kind;
  std::optional<json::Value> source;
  json::Value edit_state;  // must be an object
  std::vector<json::Value> zoom_effects;
  std::optional<std::string> title;
  std::optional<json::Value> caption_style;
  std::optional<json::Value> export_settings;
};

constexpr auto json_record(json::Tag<NewVersion>) {
  using N = NewVersion;
  return json::record<N>("NewVersion", json::required("id", &N::id), json::required("name", &N::name),
                         json::required("kind", &N::kind), json::optional("source", &N::source),
                         json::required("editState", &N::edit_state), json::defaulted("zoomEffects", &N::zoom_effects),
                         json::optional("title", &N::title), json::optional("captionStyle", &N::caption_style),
                         json::optional("exportSettings", &N::export_settings));
}

// Adds the versions, in the order given, to a ready project ("This project is not ready to edit
// yet") that stays within kMaxEditsPerRecording with Main. Each needs a new valid id (not "main",
// not taken by a stored version or an earlier item), the kind "version" or "clip", an object as
// edit state (stored in the current form) and settings values within their limit; the first item
// that fails ends the call with its sentence and nothing is saved. A new version gets the next
// `order` above the largest stored one, revision 0 and no folder. One read-modify-write under the
// library's lock; the reply entry is built after it. Short: run on the main thread.
common::Result<ProjectEntry> create_versions(const Library& library, std::string_view id,
                                             std::vector<NewVersion> versions);

}  // namespace vantorix::library
