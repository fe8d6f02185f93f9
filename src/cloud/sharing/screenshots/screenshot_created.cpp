/*
 * Decodes the reply through Created's json_record, which requires "shareToken".
 */
#include "cloud/sharing/screenshots/screenshot_created.h"

namespace vantorix::cloud {

json::ReadResult<Created> read_screenshot_created_reply(const json::Value& value) {
  return json::from_value<Created>(value);
}

}  // namespace vantorix::cloud
