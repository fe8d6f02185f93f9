/*
 * Finds the cloud copy of a recording that may be changed, together with the scope to change it
 * in. The project file and the site comparison come first, so a recording without a copy on the
 * configured site fails before any token is requested. Only then is the active scope obtained and
 * compared with the copy's organisation.
 */
#include "cloud/video_settings/cloud_copy_lookup.h"

#include "cloud/server_url.h"
#include "cloud/sharing/publishing/copy_ownership.h"
#include "cloud/tokens.h"
#include "library/project/project_store.h"

#include <utility>

namespace vantorix::cloud {

CopyOnSite cloud_copy_on_site(std::optional<library::CloudCopy> copy, std::string_view web_url) {
  if (!copy) return NotShared{};
  if (!same_server_url(copy->server, web_url)) return SharedOnOtherSite{std::move(copy->server)};
  return std::move(*copy);
}

TenantCheck check_cloud_copy_tenant(const library::CloudCopy& copy, const TenantScope& scope) {
  if (belongs_to_scope(copy.org_id, scope)) return scope;
  return OtherTenant{copy.org_id, copy.org_name};
}

common::Result<TenantScope> active_token_scope(const Cloud& cloud) {
  auto active = active_tenant_token(cloud, kBackendWindowWait);
  // The token is dropped here; asking for one yields a scope that was the same before and after
  // the request.
  if (!active) return active.error();
  return std::move(active->second);
}

common::Result<TenantScope> require_cloud_copy_tenant(const Cloud& cloud, const library::CloudCopy& copy) {
  auto scope = active_token_scope(cloud);
  if (!scope) return scope.error();
  TenantCheck check = check_cloud_copy_tenant(copy, *scope);
  if (auto* other = std::get_if<OtherTenant>(&check)) {
    return common::AppError::message(tenant_mismatch_message("recording", other->org_name));
  }
  return std::get<TenantScope>(std::move(check));
}

common::Result<CopyToChange> find_copy_to_change(const library::Library& library, const Cloud& cloud,
                                                 std::string_view project_id) {
  auto project = library::read_project_file(library, project_id);
  if (!project) return project.error();
  // `project->cloud` is passed by value, so the project returned below keeps its own cloud record
  // when `copy` is moved out.
  CopyOnSite found = cloud_copy_on_site(project->cloud, cloud_settings_snapshot(cloud).web_url);
  auto* copy = std::get_if<library::CloudCopy>(&found);
  if (copy == nullptr) return common::AppError::message(std::string(kShareRecordingFirst));
  auto scope = require_cloud_copy_tenant(cloud, *copy);
  if (!scope) return scope.error();
  return CopyToChange{std::move(*project), std::move(*copy), std::move(*scope)};
}

}  // namespace vantorix::cloud
