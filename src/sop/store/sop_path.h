#pragma once

#include "common/result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::sop {

inline constexpr std::string_view kSopsFolderName = "sops";

// The one gate from a draft id to its folder: `<sops folder>/<id>`, the id exactly as given, when
// it is a UUID in one of its four textual forms; "Not a Vantorix SOP" otherwise. Every path made
// from an id goes through here, so no id can name a folder outside `sops`. Touches no file.
common::Result<std::filesystem::path> check_sop_path(const std::filesystem::path& sops_folder, std::string_view id);

}  // namespace vantorix::sop
