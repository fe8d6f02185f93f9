#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <string>
#include <string_view>

// What the export page asks of an upload of one saved export, and the rules that shape what is
// sent for it. Thread-safe: pure.
namespace vantorix::cloud {

namespace json = common::json;

struct ExportUploadOptions {
  std::string id;
  // The saved export's name inside the project's "exports" folder.
  std::string file_name;
  std::string title;
  std::string aspect;
  std::uint64_t duration_ms = 0;
  std::string mime_type;
  bool make_public = false;
  friend bool operator==(const ExportUploadOptions&, const ExportUploadOptions&) = default;
};
constexpr auto json_record(json::Tag<ExportUploadOptions>) {
  using O = ExportUploadOptions;
  return json::record<O>("ExportUploadOptions", json::required("id", &O::id), json::required("fileName", &O::file_name),
                         json::required("title", &O::title), json::required("aspect", &O::aspect),
                         json::required("durationMs", &O::duration_ms), json::required("mimeType", &O::mime_type),
                         json::defaulted("makePublic", &O::make_public));
}

inline constexpr std::string_view kUnknownExportFormat = "Unknown export format";
inline constexpr std::string_view kSaveFormatFirst = "Save the format before uploading it";

// The shortest length a cloud video is created with, in ms.
inline constexpr std::uint64_t kLeastVideoDurationMs = 100;

// Whether the aspect is one of the export's shapes: "16:9", "1:1", "4:5" or "9:16".
bool is_export_aspect(std::string_view aspect);

// The file's type as storage and the backend take it: the part before ";", trimmed, in ASCII
// lower case; "video/webm" and "video/quicktime" stay, anything else is "video/mp4".
std::string normalize_video_mime_type(std::string_view mime_type);

// The cloud video's title: the asked title trimmed and cut to 200 characters, or the project's
// title when nothing is left.
std::string export_video_title(std::string_view asked, std::string_view project_title);

}  // namespace vantorix::cloud
