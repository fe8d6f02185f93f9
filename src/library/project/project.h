#pragma once

#include "common/json/json.h"
#include "library/export/published_file.h"
#include "library/project/cloud_copy.h"
#include "library/project/pause_range.h"
#include "library/project/project_files.h"
#include "library/project/project_origin.h"
#include "library/project/transcript_state.h"
#include "library/versions/project_version.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library {

namespace json = common::json;

inline constexpr std::string_view kProjectSchema = "vantorix.desktop.project";
inline constexpr std::uint32_t kProjectRecordVersion = 1;

// `status`: what the project's media are doing. Free text to the reader, written back unchanged.
inline constexpr std::string_view kStatusRecording = "recording";
inline constexpr std::string_view kStatusImporting = "importing";
inline constexpr std::string_view kStatusReady = "ready";
inline constexpr std::string_view kStatusFailed = "failed";

// `mode`: whether the recording has a separate camera layer.
inline constexpr std::string_view kModeScreen = "screen";
inline constexpr std::string_view kModeScreenCamera = "screen_camera";

// `publishStatus` of the main edit or of a version.
inline constexpr std::string_view kPublishRendering = "rendering";
inline constexpr std::string_view kPublishReady = "ready";
inline constexpr std::string_view kPublishError = "error";

// The record of a project's `project.json`, which every part of the application shares.
// On disk: the keys, their order and which are left out when absent or empty are fixed, since
// other builds read and write the same files; members this build does not know are kept in
// `unknown_members` (and those of the sub-records in theirs) and written back after the known ones.
struct Project {
  std::string schema;
  std::uint32_t version = 0;
  std::string id;
  std::string title;
  std::uint64_t created_at = 0;
  std::uint64_t updated_at = 0;  // set by every save through the store
  std::string mode;
  std::string status;
  std::uint64_t duration_ms = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ProjectFiles files;
  std::optional<json::Value> edit_state;
  std::vector<json::Value> zoom_effects;
  std::uint64_t edit_revision = 0;
  std::optional<PublishedFile> published;
  std::optional<std::string> publish_status;
  std::optional<std::string> publish_error;          // only with publishStatus "error"
  std::optional<std::uint64_t> publishing_revision;  // exactly while publishStatus is "rendering"
  std::optional<CloudCopy> cloud;
  std::optional<std::string> failure;  // why a "failed" project failed
  std::optional<std::string> camera_error;
  std::vector<PauseRange> paused_ranges;
  std::optional<json::Value> script;  // the teleprompter script object, stored unchanged
  std::optional<ProjectOrigin> origin;
  std::optional<TranscriptState> transcript;
  std::optional<bool> click_highlights;
  std::optional<std::string> description;
  std::vector<ProjectVersion> versions;
  std::optional<std::string> default_version_id;  // absent: Main
  std::optional<std::string> main_version_name;   // absent: "Main"
  std::optional<json::Value> main_export_settings;
  json::Value unknown_members;

  friend bool operator==(const Project&, const Project&) = default;
};

constexpr auto json_record(json::Tag<Project>) {
  using P = Project;
  return json::record<P>(
             "Project", json::required("schema", &P::schema), json::required("version", &P::version),
             json::required("id", &P::id), json::required("title", &P::title),
             json::required("createdAt", &P::created_at), json::required("updatedAt", &P::updated_at),
             json::required("mode", &P::mode), json::required("status", &P::status),
             json::defaulted("durationMs", &P::duration_ms), json::defaulted("width", &P::width),
             json::defaulted("height", &P::height), json::defaulted("files", &P::files),
             json::defaulted("editState", &P::edit_state), json::defaulted("zoomEffects", &P::zoom_effects),
             json::defaulted("editRevision", &P::edit_revision), json::defaulted("published", &P::published),
             json::defaulted("publishStatus", &P::publish_status), json::defaulted("publishError", &P::publish_error),
             json::defaulted("publishingRevision", &P::publishing_revision), json::defaulted("cloud", &P::cloud),
             json::defaulted("failure", &P::failure),
             json::defaulted("cameraError", &P::camera_error).left_out_when_none(),
             json::defaulted("pausedRanges", &P::paused_ranges),
             json::defaulted("script", &P::script).left_out_when_none(),
             json::defaulted("origin", &P::origin).left_out_when_none(),
             json::defaulted("transcript", &P::transcript).left_out_when_none(),
             json::defaulted("clickHighlights", &P::click_highlights).left_out_when_none(),
             json::defaulted("description", &P::description).left_out_when_none(),
             json::defaulted("versions", &P::versions).left_out_when_empty(),
             json::defaulted("defaultVersionId", &P::default_version_id).left_out_when_none(),
             json::defaulted("mainVersionName", &P::main_version_name).left_out_when_none(),
             json::defaulted("mainExportSettings", &P::main_export_settings).left_out_when_none())
      .keeping_unknown_members(&P::unknown_members);
}

// Reads the text of a `project.json`: the reader's sentence, with its position, on failure.
// Thread-safe: pure.
json::ReadResult<Project> parse_project_json(std::string_view text);

// The text of `project.json`: pretty, 2-space indent, no line break after the closing brace.
std::string serialize_project_pretty(const Project& project);

}  // namespace vantorix::library
