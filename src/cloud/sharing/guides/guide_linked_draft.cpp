/*
 * Gathers what a step on an already uploaded guide needs: the turn, the link and the scope.
 */
#include "cloud/sharing/guides/guide_linked_draft.h"

#include "cloud/sharing/guides/guide_link_file.h"
#include "cloud/sharing/guides/guide_tenant.h"

#include <string>
#include <utility>

namespace vantorix::cloud {

common::Result<LinkedDraft> open_linked_draft(const Cloud& cloud, GuideUploadTurns& turns,
                                              const std::filesystem::path& draft_folder) {
  const settings::Settings settings = cloud_settings_snapshot(cloud);
  // Taken before the link is read, so the link includes what the previous holder wrote. The early
  // returns below release it.
  auto turn = turns.take(draft_folder);
  auto link = sop_cloud_link_for_server(draft_folder, settings.convex_url);
  if (!link) return common::AppError::message(std::string(kStartTheUploadFirst));
  auto scope = check_guide_tenant(cloud, *link);
  if (!scope) return scope.error();
  return LinkedDraft{std::move(turn), *std::move(link), *std::move(scope)};
}

}  // namespace vantorix::cloud
