#pragma once

#include "common/json/json.h"
#include "library/export/published_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::library {

namespace json = common::json;

inline constexpr std::string_view kVersionKindVersion = "version";
inline constexpr std::string_view kVersionKindClip = "clip";

// One further edit of a recording beside its own (Main): a version or a clip, kept in the
// project's `versions` list. Its files lie in `versions/<id>/` of the project folder.
// On disk the keys and their order are fixed; members this build does not know are kept.
struct ProjectVersion {
  std::string id;    // a valid version id other than "main"
  std::string name;  // already normalised
  std::string kind;  // "version" or "clip", fixed at creation
  std::uint32_t order = 0;
  std::optional<json::Value> source;  // stored as given, never read here
  std::optional<json::Value> edit_state;
  std::vector<json::Value> zoom_effects;
  std::uint64_t edit_revision = 0;
  std::optional<std::string> title;      // absent: the recording's title
  std::optional<std::string> thumbnail;  // relative to the project folder
  std::optional<json::Value> caption_style;
  std::optional<json::Value> export_settings;
  std::optional<PublishedFile> published;
  std::optional<std::string> publish_status;
  std::optional<std::string> publish_error;
  std::optional<std::uint64_t> publishing_revision;
  std::uint64_t created_at = 0;
  std::uint64_t updated_at = 0;
  std::optional<std::uint64_t> web_revision;
  json::Value unknown_members;

  friend bool operator==(const ProjectVersion&, const ProjectVersion&) = default;
};

constexpr auto json_record(json::Tag<ProjectVersion>) {
  using V = ProjectVersion;
  return json::record<V>("ProjectVersion", json::required("id", &V::id), json::required("name", &V::name),
                         json::required("kind", &V::kind), json::defaulted("order", &V::order),
                         json::defaulted("source", &V::source).left_out_when_none(),
                         json::defaulted("editState", &V::edit_state), json::defaulted("zoomEffects", &V::zoom_effects),
                         json::defaulted("editRevision", &V::edit_revision),
                         json::defaulted("title", &V::title).left_out_when_none(),
                         json::defaulted("thumbnail", &V::thumbnail).left_out_when_none(),
                         json::defaulted("captionStyle", &V::caption_style).left_out_when_none(),
                         json::defaulted("exportSettings", &V::export_settings).left_out_when_none(),
                         json::defaulted("published", &V::published).left_out_when_none(),
                         json::defaulted("publishStatus", &V::publish_status).left_out_when_none(),
                         json::defaulted("publishError", &V::publish_error).left_out_when_none(),
                         json::defaulted("publishingRevision", &V::publishing_revision).left_out_when_none(),
                         json::defaulted("createdAt", &V::created_at), json::defaulted("updatedAt", &V::updated_at),
                         json::defaulted("webRevision", &V::web_revision).left_out_when_none())
      .keeping_unknown_members(&V::unknown_members);
}

}  // namespace vantorix::library
