#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "common/result.h"
#include "settings/sop_cloud_link.h"

// Whether a guide's cloud copy may be worked on from the organisation the person is in now.
// Thread-safe; blocks on the token machinery (run it on the pool for blocking work).
namespace vantorix::cloud {

// The scope for the guide's backend calls: the active one, when the link was made in it (the
// same organisation id, or none on both sides). Fails with the token machinery's sentence, or
// "This guide was uploaded to {organisation}. Switch to it to update it."
common::Result<TenantScope> check_guide_tenant(const Cloud& cloud, const settings::SopCloudLink& link);

}  // namespace vantorix::cloud
