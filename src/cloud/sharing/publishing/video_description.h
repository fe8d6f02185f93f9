#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"

#include <optional>
#include <string>
#include <string_view>

// The project's description given to the cloud video made or updated from it, with the mutation
// "videos:update". The video is worth having without it, so nothing here fails the operation.
// Thread-safe; blocks on the network.
namespace vantorix::cloud {

inline constexpr std::string_view kUpdateVideo = "videos:update";

// Sends {videoId, description} for a description that is present and not empty; a refusal is
// noted as the skipped step `skipped_as`.
void send_video_description(const Cloud& cloud, const TenantScope& scope, std::string_view video_id,
                            const std::optional<std::string>& description, std::string_view skipped_as);

}  // namespace vantorix::cloud
