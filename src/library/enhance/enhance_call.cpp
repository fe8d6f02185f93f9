#include "library/enhance/enhance_call.h"

#include "cloud/backend_call.h"
#include "cloud/sharing/publishing/copy_ownership.h"
#include "cloud/tokens.h"
#include "cloud/video_settings/cloud_copy_lookup.h"
#include "common/json/messages.h"
#include "library/project/project_store.h"

#include <string>
#include <utility>
#include <variant>

namespace vantorix::library {
namespace {

using common::AppError;
using common::Result;

// The allowed keys the caller gave, each with its value as given, null included.
json::Value allowed_arguments(const json::Value& given, std::span<const std::string_view> allowed) {
  json::Value kept = json::Value::object();
  if (given.is_null()) return kept;
  for (std::string_view key : allowed) {
    if (key.empty()) break;
    if (const json::Value* value = given.find(key)) kept.set(std::string(key), *value);
  }
  return kept;
}

}  // namespace

std::span<const EnhanceOperation> enhance_operations() { return detail::kEnhanceOperations; }

Result<json::Value> enhance_call(const Library& library, const cloud::Cloud& cloud, std::string_view project_id,
                                 EnhanceCall call, const std::optional<json::Value>& args) {
  const EnhanceOperation& operation = detail::kEnhanceOperations[static_cast<std::size_t>(call)];
  const std::string web_url = cloud::cloud_settings_snapshot(cloud).web_url;
  auto project = read_project_file(library, project_id);
  if (!project) return project.error();
  const cloud::CopyOnSite copy = cloud::cloud_copy_on_site(std::move(project->cloud), web_url);

  const json::Value given = args.value_or(nullptr);
  if (!given.is_null() && !given.is_object()) {
    return AppError::message(std::string(json::messages::kExpectedAnObjectOfArguments));
  }
  json::Value sent = allowed_arguments(given, operation.keys);
  if (operation.on_video == OnVideo::No) {
    // Not the video's: whichever organisation the account works in now.
    return cloud::call_cloud_function(cloud, cloud::BackendCall{operation.kind, operation.path, std::move(sent), {}});
  }

  const auto* linked = std::get_if<CloudCopy>(&copy);
  if (linked == nullptr) return AppError::message(std::string(cloud::kShareRecordingFirst));
  sent.set("videoId", json::Value(linked->video_id));
  // The token the check is made with is the one the call goes out with, so a switch of
  // organisation meanwhile cannot send the video's call for another organisation.
  auto active = cloud::active_tenant_token(cloud, cloud::kBackendWindowWait);
  if (!active) return active.error();
  auto& [token, scope] = *active;
  const cloud::TenantCheck check = cloud::check_cloud_copy_tenant(*linked, scope);
  if (const auto* other = std::get_if<cloud::OtherTenant>(&check)) {
    return AppError::message(cloud::tenant_mismatch_message("recording", other->org_name));
  }
  auto reply = cloud::send_backend_call(cloud, token,
                                        cloud::BackendCall{operation.kind, operation.path, std::move(sent), scope});
  if (!reply) return reply.error();
  return cloud::reply_value(*reply);
}

}  // namespace vantorix::library
