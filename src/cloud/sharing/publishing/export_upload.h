#pragma once

#include "cloud/cloud.h"
#include "cloud/sharing/publishing/export_upload_options.h"
#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"

#include <string>

// Sending one saved export (a format of the export page) to the cloud library as a video of its
// own, marked as derived from the recording's shared video when that lives on this site and in
// this organisation. The project and its files are never changed.
// Thread-safe; blocks its thread for the whole upload (run it on the pool for blocking work).
namespace vantorix::cloud {

struct ExportUploadReply {
  std::string video_id;
  std::string share_url;
  friend bool operator==(const ExportUploadReply&, const ExportUploadReply&) = default;
};
constexpr auto json_record(json::Tag<ExportUploadReply>) {
  using R = ExportUploadReply;
  return json::record<R>("ExportUploadReply", json::required("videoId", &R::video_id),
                         json::required("shareUrl", &R::share_url));
}

// Fails with "That export file name is not allowed", "Unknown export format", the project's
// reading errors, "Save the format before uploading it", the token machinery's sentence, the
// uploader's, "File error: {}" or the backend's. Reports its stages as "upload-progress" events
// of the project.
common::Result<ExportUploadReply> upload_export(const library::Library& library, const Cloud& cloud,
                                                const ExportUploadOptions& options);

}  // namespace vantorix::cloud
