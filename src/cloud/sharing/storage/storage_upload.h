#pragma once

#include "cloud/cloud.h"
#include "cloud/tenant_scope.h"
#include "common/result.h"

#include <filesystem>
#include <optional>
#include <string>

// Every file the core stores with the backend goes through here, never through the function API
// itself: the backend opens an upload session and decides how the file is cut; each part is PUT
// straight to the object store at an address the backend signs, and its ETag reported back; at
// the end the backend completes the session and names the stored file by its storage id.
// A session that fails once parts are under way is aborted. Parts go strictly one after another,
// at most one of them in memory (and a copy while it is sent).
// Thread-safe; each call blocks its thread for the whole upload (run it on the pool for blocking
// work). Uploads of different commands may run at once: each keeps its own session and scope.
namespace vantorix::cloud {

inline constexpr std::string_view kEmptyUpload = "The file to upload is empty";
inline constexpr std::string_view kNoUploadEtag = "Storage did not return an upload ETag";

struct StorageUpload {
  // Carried as `projectId` in the upload's progress events.
  std::string progress_key;
  std::filesystem::path path;
  // Sent to the backend as the file's name and media type.
  std::string file_name;
  std::string content_type;
  // Carried as `stage` in the upload's progress events.
  std::string stage;
  // The organisation that stores the file; none: the one active when the upload starts, kept
  // for every call of the upload even when the person switches meanwhile.
  std::optional<TenantScope> scope;
};

// The storage id of the stored file. Fails with the file error, "The file to upload is empty",
// the token machinery's sentence, a backend call's failure, "Network error: {}", "Storage
// refused part {n} ({status})" or "Storage did not return an upload ETag" (a part's PUT is tried
// three times; nothing else is tried again).
common::Result<std::string> upload_to_storage(const Cloud& cloud, const StorageUpload& upload);
// The same, telling the backend which cloud video the file belongs to.
common::Result<std::string> upload_to_storage_for_video(const Cloud& cloud, const StorageUpload& upload,
                                                        const std::optional<std::string>& video_id);

}  // namespace vantorix::cloud
