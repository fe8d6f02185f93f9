#pragma once

#include "cloud/cloud.h"
#include "common/json/json.h"
#include "common/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library {

namespace json = common::json;

inline constexpr std::string_view kListCloudVideos = "videos:list";
inline constexpr std::string_view kUntitledRecording = "Untitled recording";

// One video of the cloud library as the import dialog offers it. Written with all eight keys in
// this order, a missing value as null: the dialog reads them so.
struct CloudVideoEntry {
  std::string id;
  std::string title;
  std::uint64_t duration_ms = 0;
  std::string mode;
  std::uint64_t created_at = 0;  // Unix milliseconds
  std::optional<std::string> thumbnail_url;
  std::optional<std::string> transcript_status;
  std::optional<std::string> audience;  // "org", "people", "private" or "workspace"

  friend bool operator==(const CloudVideoEntry&, const CloudVideoEntry&) = default;
};

constexpr auto json_record(json::Tag<CloudVideoEntry>) {
  using E = CloudVideoEntry;
  return json::record<E>("CloudVideoEntry", json::required("id", &E::id), json::required("title", &E::title),
                         json::required("durationMs", &E::duration_ms), json::required("mode", &E::mode),
                         json::required("createdAt", &E::created_at), json::optional("thumbnailUrl", &E::thumbnail_url),
                         json::optional("transcriptStatus", &E::transcript_status),
                         json::optional("audience", &E::audience));
}

// The entry of one element of the listing; none without a usable `_id`. Thread-safe: pure.
std::optional<CloudVideoEntry> cloud_video_entry(const common::json::Value& video);

// The videos of the cloud library, in the order the backend gives them, with the token of the
// active organisation. A failed call is its sentence unchanged; a value that is not an array is
// an empty list. Blocks on the network: run on the pool for blocking work.
common::Result<std::vector<CloudVideoEntry>> list_cloud_videos(const cloud::Cloud& cloud);

}  // namespace vantorix::library
