/*
 * Carries the guide editor's requests to the backend: plain calls go through the table of allowed
 * calls, frames through a temporary file. A call is matched, its arguments are reduced, and only
 * then is it sent. A frame takes one organisation token, is written to a private file, uploaded,
 * and registered under the storage id that the upload answered. A failed step returns its error at
 * once, so a frame whose upload failed is never registered.
 */
#include "sop/editor_sop/editor_sop.h"

#include "cloud/sharing/storage/storage_upload.h"
#include "cloud/tokens.h"
#include "common/app_folders.h"
#include "common/file_descriptor.h"
#include "common/random_text.h"
#include "common/remove_quietly.h"
#include "sop/editor_sop/guide_cloud_call.h"

#include <fcntl.h>

#include <cstdlib>
#include <span>
#include <string>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using common::Result;

constexpr std::string_view kFrameProgressKey = "sop-frame";
constexpr std::string_view kFrameStage = "sop";
constexpr unsigned kOwnerOnly = 0600;

// Created new (never an existing file or a link someone left there), readable by this user only.
Result<void> write_private_file(const fs::path& path, std::string_view bytes) {
  // The mode is set by the same open that creates the file, so there is no moment at which other
  // users could read it.
  auto file = common::FileDescriptor::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, kOwnerOnly);
  if (!file) return file.error();
  return common::write_all(file->get(), std::as_bytes(std::span(bytes.data(), bytes.size())));
}

json::Value registration_args(const EditorFrameRequest& request, const std::string& storage_id) {
  json::Value args = json::Value::object();
  args.set("sopId", request.sop_id);
  args.set("storageId", storage_id);
  args.set("role", request.role);
  // A size goes whole or not at all.
  if (request.width && request.height) {
    args.set("width", *request.width);
    args.set("height", *request.height);
  }
  return args;
}

}  // namespace

Result<json::Value> editor_sop_call(const cloud::Cloud& cloud, const json::Value& call, const json::Value& args) {
  auto matched = match_editor_sop_call(call);
  if (!matched) return matched.error();
  auto reduced = editor_sop_arguments(**matched, args);
  if (!reduced) return reduced.error();
  return cloud::call_cloud_function(cloud, {(*matched)->kind, (*matched)->function, *std::move(reduced), std::nullopt});
}

Result<json::Value> editor_sop_frame(const cloud::Cloud& cloud, const EditorFrameRequest& request, std::string_view bytes,
                                     const fs::path& private_folder) {
  // A fresh UUID per call keeps frames sent at the same time from sharing a name, which O_EXCL
  // would refuse.
  const fs::path file = private_folder / ("vantorix-sop-frame-" + common::random_uuid() + "." + std::string(request.type.extension));
  // The stored file and the asset that names it belong to the organisation active now.
  auto active = cloud::active_tenant_token(cloud, cloud::kBackendWindowWait);
  if (!active) return active.error();
  if (auto written = write_private_file(file, bytes); !written) {
    // A write can fail after the file was created, for example on a full disk, so a partial file
    // is removed here too.
    common::remove_quietly(file);
    return written.error();
  }
  const cloud::StorageUpload upload{std::string(kFrameProgressKey), file, "frame." + std::string(request.type.extension),
                                    std::string(request.type.mime), std::string(kFrameStage), active->second};
  auto storage_id = cloud::upload_to_storage(cloud, upload);
  // Removal comes before the check of the upload, so one call covers both outcomes.
  common::remove_quietly(file);
  if (!storage_id) return storage_id.error();
  return cloud::call_cloud_function(cloud, {"action", "sops:registerAsset", registration_args(request, *storage_id), active->second});
}

Result<fs::path> frame_folder() {
  // An unset, empty or relative value is passed over. This folder is used as it is, while the
  // cache folder below is created when missing.
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && fs::path(runtime).is_absolute()) {
    return fs::path(runtime);
  }
  auto cache = common::app_cache_dir();
  if (!cache) return cache.error();
  std::error_code error;
  fs::create_directories(*cache, error);
  if (error) return common::AppError::file(error);
  return cache;
}

}  // namespace vantorix::sop
