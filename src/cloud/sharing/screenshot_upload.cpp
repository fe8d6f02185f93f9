#include "cloud/sharing/screenshot_upload.h"

#include "cloud/server_url.h"
#include "cloud/sharing/screenshot_created.h"
#include "cloud/sharing/share_sidecar.h"
#include "cloud/sharing/storage_upload.h"
#include "cloud/tokens.h"
#include "screenshots/files/screenshot_entry.h"
#include "screenshots/files/screenshot_path.h"

namespace vantorix::cloud {
namespace {

using common::AppError;
using common::Result;

constexpr std::string_view kScreenshotStage = "screenshot";
constexpr std::string_view kPngType = "image/png";

json::Value create_args(const std::string& storage_id, const std::string& title, std::optional<std::uint32_t> width,
                        std::optional<std::uint32_t> height) {
  json::Value args = json::Value::object();
  args.set("storageId", storage_id);
  args.set("title", title);
  // Left out rather than null: the function's optional arguments take no null.
  if (width) args.set("width", *width);
  if (height) args.set("height", *height);
  return args;
}

}  // namespace

Result<ScreenshotShare> upload_screenshot(const Cloud& cloud, const std::filesystem::path& folder,
                                          platform::Clipboard& clipboard, std::string_view path,
                                          std::optional<std::uint32_t> width, std::optional<std::uint32_t> height) {
  auto screenshot = screenshots::check_screenshot_path(folder, path);
  if (!screenshot) return screenshot.error();
  const auto entry = screenshots::read_screenshot_entry(*screenshot);
  if (!entry) return AppError::message(std::string(screenshots::kNotAScreenshot));

  // The stored file and the record that refers to it belong to one organisation, whatever the
  // person switches to meanwhile.
  auto active = active_tenant_token(cloud, kBackendWindowWait);
  if (!active) return active.error();
  const TenantScope scope = active->second;
  const std::string web_url(without_trailing_slashes(cloud_settings_snapshot(cloud).web_url));

  const StorageUpload upload{std::string(kScreenshotProgressKey), *screenshot, entry->file_name, std::string(kPngType),
                             std::string(kScreenshotStage),       scope};
  auto storage_id = upload_to_storage(cloud, upload);
  if (!storage_id) return storage_id.error();

  auto value = call_cloud_function(
      cloud, {"mutation", "screenshots:create", create_args(*storage_id, entry->title, width, height), scope});
  if (!value) return value.error();
  auto created = read_screenshot_created_reply(*value);
  if (!created) return AppError::project_data(created.error());

  ScreenshotShare share{web_url + "/s/" + created->share_token};
  write_share_sidecar(*screenshot, share.share_url);
  // The link is shared and in the reply; a clipboard that refuses it takes nothing away.
  (void)clipboard.copy_text(share.share_url);
  return share;
}

}  // namespace vantorix::cloud
