/*
 * Fetches a screenshot's picture by asking the backend for its list and picking the address out of
 * the answer, so the given id only selects a listed address and never forms one. Each step returns
 * its own failure before the next begins.
 */
#include "cloud/sharing/screenshots/cloud_screenshot_image.h"

#include "cloud/sharing/screenshots/cloud_id.h"
#include "cloud/sharing/screenshots/cloud_image_fetch.h"
#include "cloud/sharing/screenshots/listed_screenshots.h"
#include "cloud/tokens.h"

#include <algorithm>

namespace vantorix::cloud {

common::Result<std::string> cloud_screenshot_image(const Cloud& cloud, std::string_view screenshot_id) {
  using common::AppError;
  if (!is_valid_cloud_id(screenshot_id)) return AppError::message(std::string(kNotACloudScreenshot));
  auto value = call_cloud_function(cloud, {"query", "screenshots:list", json::Value::object(), std::nullopt});
  if (!value) return value.error();
  auto listed = read_listed_screenshots_value(*value);
  if (!listed) return AppError::message(listed.error().display());
  const auto found =
      std::ranges::find_if(*listed, [&](const ListedScreenshot& shot) { return shot.id == screenshot_id; });
  // The end test comes first because `found` may be dereferenced only when an item matched.
  if (found == listed->end() || !found->url) return AppError::message(std::string(kScreenshotNoLongerOnline));
  return fetch_cloud_image(cloud.http(), *found->url);
}

}  // namespace vantorix::cloud
