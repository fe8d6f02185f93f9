#pragma once

#include "cloud/cloud.h"
#include "cloud/sharing/guides/guide_turns.h"
#include "cloud/tenant_scope.h"
#include "common/result.h"
#include "settings/sop_cloud_link.h"

#include <filesystem>
#include <string_view>

// A draft whose upload has begun on the current backend, opened for the next step (an image or
// the save) by the organisation it belongs to.
// Thread-safe; blocks on the token machinery (run it on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kStartTheUploadFirst = "Start the upload first";

struct LinkedDraft {
  // Held until the step has written `cloud.json` back.
  GuideUploadTurns::Turn turn;
  settings::SopCloudLink link;
  TenantScope scope;
};

// Takes the draft's turn, then its link for the current backend and the scope for its calls.
// Fails with "Start the upload first", the token machinery's sentence or the organisation
// mismatch.
common::Result<LinkedDraft> open_linked_draft(const Cloud& cloud, GuideUploadTurns& turns,
                                              const std::filesystem::path& draft_folder);

}  // namespace vantorix::cloud
