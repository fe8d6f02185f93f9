#include "cloud/sharing/screenshots/screenshot_upload.h"

#include "cloud/sharing/screenshots/screenshot_created.h"
#include "cloud/sharing/screenshots/share_sidecar.h"
#include "cloud/sharing/screenshots/share_url_check.h"
#include "cloud/sharing/storage/storage_upload.h"
#include "cloud/tokens.h"
#include "library/project/path_text.h"
#include "screenshots/files/screenshot_path.h"
#include "screenshots/screenshot_names.h"

namespace vantorix::cloud {
namespace {

using common::AppError;
using common::Result;

constexpr std::string_view kScreenshotStage = "screenshot";
constexpr std::string_view kPngType = "image/png";
constexpr std::string_view kFallbackFileName = "Screenshot.png";

std::string file_name_of(const std::filesystem::path& screenshot) {
  const std::string name = library::path_text(screenshot.filename());
  return name.empty() ? std::string(kFallbackFileName) : name;
}

json::Value create_args(const std::string& storage_id, const std::string& title, std::optional<std::uint32_t> width,
                        std::optional<std::uint32_t> height) {
  json::Value args = json::Value::object();
  args.set("title", title);
  args.set("storageId", storage_id);
  args.set("shared", true);
  // A size goes whole or not at all, never as null.
  if (width && height) {
    args.set("width", *width);
    args.set("height", *height);
  }
  return args;
}

}  // namespace

Result<ScreenshotShare> upload_screenshot(const Cloud& cloud, const std::filesystem::path& folder,
                                          platform::Clipboard& clipboard, std::string_view path,
                                          std::optional<std::uint32_t> width, std::optional<std::uint32_t> height) {
  auto screenshot = screenshots::check_screenshot_path(folder, path);
  if (!screenshot) return screenshot.error();
  const std::string file_name = file_name_of(*screenshot);

  // The stored file and the record that refers to it belong to one organisation, whatever the
  // person switches to meanwhile.
  auto active = active_tenant_token(cloud, kBackendWindowWait);
  if (!active) return active.error();
  const TenantScope scope = active->second;

  const StorageUpload upload{std::string(kScreenshotProgressKey), *screenshot, file_name, std::string(kPngType),
                             std::string(kScreenshotStage),       scope};
  auto storage_id = upload_to_storage(cloud, upload);
  if (!storage_id) return storage_id.error();

  auto value = call_cloud_function(
      cloud, {"action", "screenshots:create",
              create_args(*storage_id, screenshots::trim_png_suffix(file_name), width, height), scope});
  if (!value) return value.error();
  auto created = read_screenshot_created_reply(*value);
  if (!created) return AppError::message(created.error().display());

  // The web address as it stands once the upload is done.
  ScreenshotShare share{share_page_address(cloud_settings_snapshot(cloud).web_url, created->share_token)};
  // The link is shared and in the reply; a clipboard that refuses it takes nothing away.
  (void)clipboard.copy_text(share.share_url);
  write_share_sidecar(*screenshot, share.share_url);
  return share;
}

}  // namespace vantorix::cloud
