#pragma once

#include "cloud/cloud.h"
#include "cloud/sharing/guides/guide_turns.h"
#include "common/json/json.h"
#include "common/result.h"
#include "settings/sop_cloud_link.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The last step of a guide's upload: its document stored in the cloud copy, refused by the
// backend when the copy changed since the revision this computer last saw (unless forced).
// Thread-safe; blocks on the network (run it on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kGuideRefused = "Vantorix refused the guide";
inline constexpr std::string_view kGuideGone =
    "The Vantorix copy of this guide was deleted. Upload again to make a new one.";

struct GuideSave {
  std::string id;
  common::json::Value document;
  bool force = false;
  std::optional<std::string> fingerprint;
};

// What became of a save, as the interface reads it: "status" first, then "link" (saved) or
// "message" (conflict, gone).
struct GuideSaveOutcome {
  std::string status;
  std::optional<settings::SopCloudLink> link;
  std::optional<std::string> message;
};
constexpr auto json_record(common::json::Tag<GuideSaveOutcome>) {
  using O = GuideSaveOutcome;
  return common::json::record<O>("GuideSaveOutcome", common::json::required("status", &O::status),
                                 common::json::optional("link", &O::link).left_out_when_none(),
                                 common::json::optional("message", &O::message).left_out_when_none());
}

// The outcome: {"status":"saved","link":…}, {"status":"conflict",: {"status":"saved","link":…}, {"status":"conflict",
// "message":…} or {"status":"gone","message":…} (after `cloud.json` was removed). Fails with
// "Not a Vantorix SOP", "Start the upload first", the token machinery's sentence, the
// organisation mismatch, the backend call's failure, the message of other error data, or the
// writer's error after a save the backend kept.
common::Result<GuideSaveOutcome> save_guide_to_cloud(const Cloud& cloud, GuideUploadTurns& turns,
                                                        const std::filesystem::path& sops_folder,
                                                        const GuideSave& save);

}  // namespace vantorix::cloud
