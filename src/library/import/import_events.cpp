/*
 * Fills a progress payload with copies of the given texts, so the caller's views need not outlive
 * the call.
 */
#include "library/import/import_events.h"

namespace vantorix::library {

ImportProgress import_stage(std::string_view project_id, std::string_view stage, std::optional<std::string_view> file) {
  ImportProgress progress;
  progress.project_id = project_id;
  progress.stage = stage;
  if (file) progress.file = std::string(*file);
  return progress;
}

}  // namespace vantorix::library
