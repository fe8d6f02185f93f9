/*
 * Compares the organisation stored in a guide's link with the active one, and hands back the
 * active scope only when they match.
 */
#include "cloud/sharing/guides/guide_tenant.h"

#include "cloud/sharing/publishing/copy_ownership.h"
#include "cloud/tokens.h"

namespace vantorix::cloud {

common::Result<TenantScope> check_guide_tenant(const Cloud& cloud, const settings::SopCloudLink& link) {
  auto active = active_tenant_token(cloud, kBackendWindowWait);
  if (!active) return active.error();
  // The mismatch message names the link's organisation, not the active one.
  if (!belongs_to_scope(link.org_id, active->second)) {
    return common::AppError::message(tenant_mismatch_message("guide", link.org_name));
  }
  return active->second;
}

}  // namespace vantorix::cloud
