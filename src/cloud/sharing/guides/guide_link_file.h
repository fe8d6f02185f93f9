#pragma once

#include "common/result.h"
#include "settings/sop_cloud_link.h"

#include <filesystem>
#include <optional>
#include <string_view>

// `cloud.json` of a guide's draft folder: the one record of its cloud copy, read leniently (a
// damaged file is no link) and always replaced whole.
// Thread-safe: each call works on the file alone; callers that read, change and write it back
// hold the draft's turn (guide_turns.h) so that no change is lost.
namespace vantorix::cloud {

// The stored link; none when the file is missing or does not read as one.
std::optional<settings::SopCloudLink> read_sop_cloud_link(const std::filesystem::path& draft_folder);

// The stored link when it was made on the backend at `convex_url` (byte for byte) and names a
// cloud guide; none otherwise.
std::optional<settings::SopCloudLink> sop_cloud_link_for_server(const std::filesystem::path& draft_folder,
                                                                std::string_view convex_url);

// Replaces `cloud.json` with the link, pretty-printed. Fails with a File error; the earlier file
// then stays whole.
common::Result<void> write_sop_cloud_link(const std::filesystem::path& draft_folder,
                                          const settings::SopCloudLink& link);

// Removes `cloud.json`; a file already gone is no failure, and a removal that fails leaves a
// link that the backend will refuse again, so it is not reported.
void remove_sop_cloud_link(const std::filesystem::path& draft_folder);

}  // namespace vantorix::cloud
