/*
 * Builds the arguments of the update action, posts them and sorts the backend's answer. The shared
 * arguments are made first; for an imported video the edit keys are then added to the same object
 * before it is moved into the call. The outcome is a failed call, a refusal with error data or a
 * reply. A refusal because of an edit on the web comes back as a successful result with
 * `was_edited_on_web` set, so callers must check that flag before they treat the update as done.
 */
#include "cloud/sharing/sync/sync_apply.h"

#include "cloud/sharing/sync/sync_error.h"
#include "cloud/sharing/sync/sync_status.h"
#include "cloud/sharing/sync/versions_sync_payload.h"
#include "cloud/tokens.h"
#include "common/app_error.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <variant>

namespace vantorix::cloud {
namespace {

constexpr std::string_view kEditedOnWebCode = "edited_on_web";

// Stays at the largest 64-bit value, where adding 1 would wrap to 0 and make the newest revision
// look like the oldest.
std::uint64_t next_revision(std::uint64_t revision) {
  return revision == std::numeric_limits<std::uint64_t>::max() ? revision : revision + 1;
}

std::vector<VersionRevision> version_revisions(const json::Value& reply) {
  std::vector<VersionRevision> revisions;
  const json::Value* versions = reply.find("versions");
  if (versions == nullptr || !versions->is_array()) return revisions;
  for (const json::Value& version : versions->as_array()) {
    const json::Value* id = version.find("versionId");
    const auto revision = remote_revision(version.find("editRevision"));
    // A malformed entry is dropped by itself and the others are kept; a version left out here
    // keeps the web revision its record already has.
    if (id == nullptr || !id->is_string() || !revision) continue;
    revisions.push_back({id->as_string(), *revision});
  }
  return revisions;
}

std::string refusal_text(const json::Value& data) {
  if (const std::string* text = data.string_if()) return *text;
  if (const json::Value* message = data.find("message")) {
    if (const std::string* text = message->string_if()) return *text;
  }
  return std::string(kUpdateFailed);
}

bool is_edited_on_web(const json::Value& data) {
  const json::Value* code = data.find("code");
  return code != nullptr && code->is_string() && code->as_string() == kEditedOnWebCode;
}

}  // namespace

json::Value sync_apply_arguments(const SyncTarget& target, const SyncOptions& options,
                                 const library::PublishedFile& published, std::string storage_id) {
  json::Value args = json::Value::object();
  args.set("videoId", target.video_id);
  args.set("kind", target.kind);
  args.set("expectedRevision", target.web_revision);
  args.set("overwrite", options.overwrite);
  args.set("storageId", std::move(storage_id));
  args.set("mimeType", published.mime_type);
  // The backend takes no video without length.
  args.set("durationMs", std::max<std::uint64_t>(published.duration_ms, 1));
  // Sent as a pair or not at all, so the backend never gets one side of the size without the
  // other.
  if (options.width && options.height) {
    args.set("width", *options.width);
    args.set("height", *options.height);
  }
  return args;
}

// The project must have an edit state, as the optional is dereferenced unchecked;
// sync_project_to_cloud refuses a project without one before it uploads.
void add_edit_arguments(json::Value& args, const library::Project& project) {
  args.set("editState", *project.edit_state);
  args.set("zoomEffects", json::Value::array(project.zoom_effects));
  const auto payload = versions_sync_payload(project);
  if (!payload) return;
  for (const json::Member& member : payload->members()) {
    if (!member.value.is_null()) args.set(member.key, member.value);
  }
}

common::Result<AppliedSync> apply_sync(const Cloud& cloud, const TenantScope& scope, json::Value args,
                                       std::uint64_t status_revision) {
  BackendOutcome outcome = post_cloud_function(cloud, {"action", kSyncApply, std::move(args), scope});
  if (auto* failure = std::get_if<common::AppError>(&outcome)) return std::move(*failure);
  if (const auto* refusal = std::get_if<BackendErrorData>(&outcome)) {
    if (is_edited_on_web(refusal->data)) {
      return AppliedSync{true, remote_revision(refusal->data.find("editRevision")).value_or(status_revision), {}};
    }
    return common::AppError::message(describe_sync_error(refusal_text(refusal->data)));
  }
  const json::Value& reply = std::get<json::Value>(outcome);
  // With a status revision of 7, a reply without a usable `editRevision` gives 8, while the
  // web-edit refusal above gives 7, since nothing was applied.
  return AppliedSync{false, remote_revision(reply.find("editRevision")).value_or(next_revision(status_revision)),
                     version_revisions(reply)};
}

}  // namespace vantorix::cloud
