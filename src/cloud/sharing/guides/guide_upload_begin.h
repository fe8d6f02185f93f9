#pragma once

#include "cloud/cloud.h"
#include "cloud/sharing/guides/guide_turns.h"
#include "common/result.h"
#include "settings/sop_cloud_link.h"

#include <filesystem>
#include <string_view>

// The first step of a guide's upload: the draft gets its cloud copy on the backend the person
// is connected to, made once by "sops:create" and remembered in its `cloud.json`.
// Thread-safe; blocks on the network (run it on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kGuideNotCreated = "Vantorix did not create the guide";
// A guide's title on the web application is at most this many characters.
inline constexpr std::size_t kMaxGuideTitleCharacters = 160;

// The draft's link for the current backend: the stored one, unchanged and with nothing sent,
// when there is one of the active organisation; else a new copy's, written to `cloud.json`.
// The upload id of any earlier link (of any backend) is kept when it has the stored form.
// Fails with "Not a Vantorix SOP", read_sop_capture's sentences, the token machinery's, the
// organisation mismatch, the backend's text, "Vantorix did not create the guide" or the
// writer's File error; `cloud.json` is then as it was.
common::Result<settings::SopCloudLink> begin_guide_upload(const Cloud& cloud, GuideUploadTurns& turns,
                                                          const std::filesystem::path& sops_folder,
                                                          std::string_view id, std::string_view title);

}  // namespace vantorix::cloud
