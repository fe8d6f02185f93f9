/*
 * Reads and changes the sharing settings of a project's cloud copy. Reading answers with a status
 * when the copy is missing, on another site or kept by another organisation; changing goes through
 * find_copy_to_change, where the same situations are errors. Both finish with
 * fetch_cloud_video_settings, so a change is answered in the same form as a read.
 */
#include "cloud/video_settings/cloud_video_settings.h"

#include "cloud/tokens.h"
#include "cloud/video_settings/cloud_copy_lookup.h"
#include "cloud/video_settings/cloud_video_fetch.h"
#include "cloud/video_settings/video_change_call.h"
#include "library/project/project_store.h"

#include <utility>
#include <variant>

namespace vantorix::cloud {

common::Result<CloudVideoStatus> cloud_video_settings(const library::Library& library, const Cloud& cloud,
                                                      std::string_view project_id) {
  auto project = library::read_project_file(library, project_id);
  if (!project) return project.error();
  // Decided from the project and the settings alone, before a token is asked for, so the two
  // answers that follow do not depend on being signed in.
  CopyOnSite found = cloud_copy_on_site(std::move(project->cloud), cloud_settings_snapshot(cloud).web_url);
  if (auto* none = std::get_if<NotShared>(&found)) return CloudVideoStatus{*none};
  if (auto* other_site = std::get_if<SharedOnOtherSite>(&found)) return CloudVideoStatus{std::move(*other_site)};
  // Refers into `found`, which has to stay alive and unchanged until the fetch has returned.
  const library::CloudCopy& copy = std::get<library::CloudCopy>(found);

  auto scope = active_token_scope(cloud);
  if (!scope) return scope.error();
  TenantCheck check = check_cloud_copy_tenant(copy, *scope);
  if (auto* other_tenant = std::get_if<OtherTenant>(&check)) return CloudVideoStatus{std::move(*other_tenant)};
  return fetch_cloud_video_settings(cloud, copy, std::get<TenantScope>(check));
}

common::Result<CloudVideoStatus> update_cloud_video(const library::Library& library, const Cloud& cloud,
                                                    std::string_view project_id, const CloudVideoChange& change) {
  auto found = find_copy_to_change(library, cloud, project_id);
  if (!found) return found.error();
  // Built before the change is sent, so text that fails its checks leaves the video as it was.
  auto call = video_change_call(change, found->copy.video_id);
  if (!call) return call.error();
  // The reply says nothing the settings read next do not.
  auto changed = call_cloud_function(cloud, {call->kind, call->path, std::move(call->args), found->scope});
  if (!changed) return changed.error();
  return fetch_cloud_video_settings(cloud, found->copy, found->scope);
}

}  // namespace vantorix::cloud
