/*
 * Turns progress into JSON through UploadProgress's json_record and emits it; a stage announcement
 * takes the same path with zero counts.
 */
#include "cloud/sharing/storage/upload_progress.h"

namespace vantorix::cloud {

void emit_upload_progress(CloudShell& shell, const UploadProgress& progress) {
  shell.emit(kUploadProgressEvent, json::to_value(progress));
}

void emit_upload_stage(CloudShell& shell, std::string_view progress_key, std::string_view stage) {
  emit_upload_progress(shell, {std::string(progress_key), std::string(stage), 0, 0});
}

}  // namespace vantorix::cloud
