#pragma once

#include "common/result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::sop {

inline constexpr std::string_view kAssetsFolderName = "assets";
inline constexpr std::string_view kNotASopImage = "Not a SOP image";

// 1 to 100 ASCII letters, digits, "-", "." and "_", not starting with ".".
bool is_valid_sop_asset_id(std::string_view asset_id);
// <draft folder>/assets/<asset id>.png; "Not a SOP image" for an invalid id.
common::Result<std::filesystem::path> sop_asset_path(const std::filesystem::path& draft_folder,
                                                     std::string_view asset_id);

}  // namespace vantorix::sop
