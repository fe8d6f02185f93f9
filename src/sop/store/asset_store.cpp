/*
 * Stores PNG images in a guide draft and reads them back. Both directions turn the draft id into a
 * folder and the asset id into a path inside it, and pass on the error of the step that fails.
 * Writing also needs a readable capture and refuses an id already in use.
 */
#include "sop/store/asset_store.h"

#include "common/json/utf8.h"
#include "common/whole_file.h"
#include "sop/file/asset_path.h"
#include "sop/file/capture_file.h"
#include "sop/file/draft_write.h"
#include "sop/store/sop_path.h"

#include <system_error>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;
using common::AppError;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The size limit is inclusive, and input shorter than the signature, empty input included, is
// refused.
bool is_png_within_limit(std::string_view bytes) {
  return bytes.size() >= kPngSignature.size() && bytes.size() <= kMaxSopImageBytes && bytes.starts_with(kPngSignature);
}

}  // namespace

common::Result<std::string> write_sop_asset(const fs::path& sops_folder, const AssetWrite& write) {
  if (!write.bytes) return AppError::message(std::string(kExpectedTheImageBytes));
  const auto sop_id = write.header(kSopIdHeader);
  if (!sop_id) return AppError::message(std::string(kMissingSopId));
  const auto asset_id = write.header(kAssetIdHeader);
  if (!asset_id) return AppError::message(std::string(kMissingImageId));
  if (!is_png_within_limit(*write.bytes)) return AppError::message(std::string(kNotAPngImage));
  auto folder = check_sop_path(sops_folder, *sop_id);
  if (!folder) return folder.error();
  // Read only as a check: without a readable capture the draft takes no new image.
  if (auto capture = read_sop_capture(*folder); !capture) return capture.error();
  auto image = sop_asset_path(*folder, *asset_id);
  if (!image) return image.error();
  std::error_code error;
  // symlink_status does not follow links, so even a link whose target is gone counts as an
  // existing image.
  if (fs::exists(fs::symlink_status(*image, error))) return AppError::message(std::string(kImageAlreadyExists));
  if (auto written = write_file_atomic_mkdir(*image, *write.bytes); !written) return written.error();
  return common::json::utf8_lossy(image->string());
}

common::Result<std::string> read_sop_asset(const fs::path& sops_folder, std::string_view id,
                                           std::string_view asset_id) {
  auto folder = check_sop_path(sops_folder, id);
  if (!folder) return folder.error();
  auto image = sop_asset_path(*folder, asset_id);
  if (!image) return image.error();
  auto bytes = common::read_whole_file(*image);
  // Every read failure gets this one answer; the underlying cause is dropped.
  if (!bytes) return AppError::message(std::string(kImageNoLongerExists));
  return *std::move(bytes);
}

}  // namespace vantorix::sop
