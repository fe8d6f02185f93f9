#pragma once

#include "library/project/project.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Which cloud video of the web application now configured a sync of a project updates: the one
// the project was imported from (its `origin`), whose edits the sync sends, or the one this
// computer shared it as (its `cloud` copy), whose media the sync replaces.
// Thread-safe: pure.
namespace vantorix::cloud {

inline constexpr std::string_view kSyncEdits = "edits";
inline constexpr std::string_view kSyncReplace = "replace";

struct SyncTarget {
  std::string video_id;
  std::optional<std::string> org_id;  // none: the personal library
  std::optional<std::string> org_name;
  std::string kind;  // "edits" or "replace"
  // The video's revision this computer last knew; 0 when the project records none.
  std::uint64_t web_revision = 0;
  friend bool operator==(const SyncTarget&, const SyncTarget&) = default;
};

// The imported video counts when the origin is of kind exactly "cloud", names a video and
// lives on `web_url`; the shared copy when it lives on `web_url` (addresses compared without
// trailing "/"). With both, the shared copy only when it was uploaded strictly after the imported
// video was last synced (or, never synced, after the project was made); else the imported one.
std::optional<SyncTarget> resolve_sync_target(const library::Project& project, std::string_view web_url);

}  // namespace vantorix::cloud
