#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kRecentCapturesFileName = "recent-captures.json";

enum class CaptureKind { Screenshot, Video, Gif, Studio };

constexpr auto json_enum(json::Tag<CaptureKind>) {
  return json::variants<CaptureKind>({{CaptureKind::Screenshot, "screenshot"},
                                      {CaptureKind::Video, "video"},
                                      {CaptureKind::Gif, "gif"},
                                      {CaptureKind::Studio, "studio"}});
}

// One card of the capture stack and one entry of the recent captures.
struct Capture {
  std::string id;
  CaptureKind kind = CaptureKind::Screenshot;
  std::string path;
  std::optional<std::string> project_id;
  std::string title;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::optional<std::uint64_t> duration_ms;
  std::optional<std::string> thumbnail;
  std::uint64_t created_at = 0;
  std::optional<std::uint32_t> display_id;
  bool making_gif = false;
  // Left out of the object until the capture was uploaded.
  std::optional<std::string> share_url;

  friend bool operator==(const Capture&, const Capture&) = default;
};

constexpr auto json_record(json::Tag<Capture>) {
  using C = Capture;
  return json::record<C>("Capture", json::required("id", &C::id), json::required("kind", &C::kind),
                         json::required("path", &C::path), json::optional("projectId", &C::project_id),
                         json::required("title", &C::title), json::defaulted("width", &C::width),
                         json::defaulted("height", &C::height), json::optional("durationMs", &C::duration_ms),
                         json::optional("thumbnail", &C::thumbnail), json::required("createdAt", &C::created_at),
                         json::optional("displayId", &C::display_id), json::defaulted("makingGif", &C::making_gif),
                         json::optional("shareUrl", &C::share_url).left_out_when_none());
}

// `recent-captures.json`: newest first.
using RecentCaptures = std::vector<Capture>;

// `recent-captures.json` of the data folder; an empty list when it is missing or does not read
// (one bad entry makes the whole file unusable).
RecentCaptures load_recent_captures(const std::filesystem::path& data_folder);
// Replaces `recent-captures.json` with the pretty list; a File error leaves the old file.
common::Result<void> write_recent_captures(const std::filesystem::path& data_folder, const RecentCaptures& captures);

}  // namespace vantorix::settings
