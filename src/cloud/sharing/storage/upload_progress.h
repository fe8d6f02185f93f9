#pragma once

#include "cloud/cloud_shell.h"
#include "common/json/json.h"

#include <cstdint>
#include <string>
#include <string_view>

// How far an upload has come, for the interface's progress bars: the event "upload-progress" to
// every window. Uploads that run at once tell theirs apart by `projectId`.
// Thread-safe.
namespace vantorix::cloud {

namespace json = common::json;

inline constexpr std::string_view kUploadProgressEvent = "upload-progress";

struct UploadProgress {
  // The operation's key: a project id, or a fixed key such as "screenshot".
  std::string project_id;
  std::string stage;
  // Bytes of the current file stored so far, and its size; both 0 in an event of a stage alone.
  std::uint64_t sent_bytes = 0;
  std::uint64_t total_bytes = 0;
};
constexpr auto json_record(json::Tag<UploadProgress>) {
  return json::record<UploadProgress>("UploadProgress", json::required("projectId", &UploadProgress::project_id),
                                      json::required("stage", &UploadProgress::stage),
                                      json::required("sentBytes", &UploadProgress::sent_bytes),
                                      json::required("totalBytes", &UploadProgress::total_bytes));
}

// The shell drops what it cannot deliver: progress never fails the operation it reports on.
void emit_upload_progress(CloudShell& shell, const UploadProgress& progress);

// The event that announces a step of an operation: both counts 0.
void emit_upload_stage(CloudShell& shell, std::string_view progress_key, std::string_view stage);

}  // namespace vantorix::cloud
