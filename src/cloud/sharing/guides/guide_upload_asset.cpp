/*
 * Stores one image of a guide draft with the backend and maps its local id to the cloud one.
 * upload_guide_image turns both ids into checked paths, opens the linked draft, then uploads,
 * registers and rewrites the link. That order is fixed: registration needs the storage id, and the
 * mapping needs the id that registration returns. An image already mapped ends the call before the
 * upload.
 */
#include "cloud/sharing/guides/guide_upload_asset.h"

#include "cloud/sharing/guides/guide_link_file.h"
#include "cloud/sharing/guides/guide_linked_draft.h"
#include "cloud/sharing/storage/storage_upload.h"
#include "cloud/tokens.h"
#include "screenshots/png_size.h"
#include "sop/file/asset_path.h"
#include "sop/store/sop_path.h"

#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

namespace vantorix::cloud {
namespace {

namespace json = common::json;
using common::AppError;
using common::Result;

constexpr std::string_view kGuideStage = "sop";
constexpr std::string_view kPngType = "image/png";
// A PNG's signature and its header chunk, which carries the size, fit in the first 33 bytes.
constexpr std::size_t kPngHeadBytes = 33;

// The size in the file's PNG header, read without the picture; none when it does not read.
std::optional<screenshots::PngSize> png_header_size(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(kPngHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A short file gives fewer bytes and an unopened one none; cutting to the count read keeps the
  // padding zeros from passing as file content.
  head.resize(static_cast<std::size_t>(in.gcount()));
  auto size = screenshots::read_png_size(head);
  // A zero side counts as unreadable, so a caller gets two nonzero numbers or nothing.
  if (!size || size->width == 0 || size->height == 0) return std::nullopt;
  return *size;
}

json::Value registration_args(const std::string& sop_id, const std::string& storage_id,
                              const std::optional<screenshots::PngSize>& size) {
  json::Value args = json::Value::object();
  args.set("sopId", sop_id);
  args.set("storageId", storage_id);
  args.set("role", "image");
  // Width and height go together or not at all; an image whose header does not read is still
  // registered, without a size.
  if (size) {
    args.set("width", size->width);
    args.set("height", size->height);
  }
  return args;
}

}  // namespace

Result<std::string> upload_guide_image(const Cloud& cloud, GuideUploadTurns& turns,
                                       const std::filesystem::path& sops_folder, std::string_view id,
                                       std::string_view asset_id) {
  auto draft_folder = sop::check_sop_path(sops_folder, id);
  if (!draft_folder) return draft_folder.error();
  auto image_path = sop::sop_asset_path(*draft_folder, asset_id);
  if (!image_path) return image_path.error();
  // Held from the read of `cloud.json` to its rewrite, so that two images registered at once
  // both stay mapped.
  auto draft = open_linked_draft(cloud, turns, *draft_folder);
  if (!draft) return draft.error();
  settings::SopCloudLink& link = draft->link;
  const TenantScope& scope = draft->scope;
  if (auto known = link.assets.find(asset_id); known != link.assets.end()) return known->second;

  // This overload reports through the error code instead of throwing, so a path that cannot be
  // examined also counts as a missing screenshot.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(*image_path, ignored)) {
    return AppError::message(std::string(kGuideScreenshotMissing));
  }
  const auto size = png_header_size(*image_path);
  const StorageUpload upload{"sop-" + std::string(id), *image_path,        std::string(asset_id) + ".png",
                             std::string(kPngType),    std::string(kGuideStage), scope};
  auto storage_id = upload_to_storage(cloud, upload);
  if (!storage_id) return storage_id.error();

  auto reply = call_cloud_function(
      cloud, {"action", "sops:registerAsset", registration_args(link.sop_id, *storage_id, size), scope});
  if (!reply) return reply.error();
  // Points into `reply`, which therefore has to stay alive and unchanged until the id is returned.
  const json::Value* cloud_asset = reply->is_object() ? reply->find("assetId") : nullptr;
  if (cloud_asset == nullptr || !cloud_asset->is_string()) {
    return AppError::message(std::string(kGuideImageNotKept));
  }
  // Mapped only once the backend has returned an id, so after an earlier failure a retry sends the
  // image again instead of finding a false mapping.
  link.assets.insert_or_assign(std::string(asset_id), cloud_asset->as_string());
  if (auto written = write_sop_cloud_link(*draft_folder, link); !written) return written.error();
  return cloud_asset->as_string();
}

}  // namespace vantorix::cloud
