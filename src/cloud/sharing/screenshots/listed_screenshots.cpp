/*
 * Decodes the list through ListedScreenshot's json_record, which maps "_id" to `id`.
 */
#include "cloud/sharing/screenshots/listed_screenshots.h"

namespace vantorix::cloud {

json::ReadResult<std::vector<ListedScreenshot>> read_listed_screenshots_value(const json::Value& value) {
  return json::from_value<std::vector<ListedScreenshot>>(value);
}

}  // namespace vantorix::cloud
