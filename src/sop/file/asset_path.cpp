/*
 * Turns an asset id into the path of its image in a draft folder, after a check that keeps the id
 * a single plain file name.
 */
#include "sop/file/asset_path.h"

#include <string>

namespace vantorix::sop {

namespace {

constexpr std::size_t kMaxAssetIdBytes = 100;

bool is_asset_id_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

}  // namespace

bool is_valid_sop_asset_id(std::string_view asset_id) {
  // No separator is allowed and a leading dot is refused, so "..", ".hidden" and "a/b" all fail,
  // while "shot-1.v2" passes.
  if (asset_id.empty() || asset_id.size() > kMaxAssetIdBytes || asset_id.front() == '.') return false;
  for (char c : asset_id) {
    if (!is_asset_id_character(c)) return false;
  }
  return true;
}

common::Result<std::filesystem::path> sop_asset_path(const std::filesystem::path& draft_folder,
                                                     std::string_view asset_id) {
  if (!is_valid_sop_asset_id(asset_id)) return common::AppError::message(std::string(kNotASopImage));
  return draft_folder / kAssetsFolderName / (std::string(asset_id) + ".png");
}

}  // namespace vantorix::sop
