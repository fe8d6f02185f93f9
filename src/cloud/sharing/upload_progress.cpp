/*
 * Turns an upload's progress into JSON and emits it as a shell event.
 */
#include "cloud/sharing/upload_progress.h"

namespace vantorix::cloud {

void emit_upload_progress(CloudShell& shell, const UploadProgress& progress) {
  shell.emit(kUploadProgressEvent, json::to_value(progress));
}

}  // namespace vantorix::cloud
