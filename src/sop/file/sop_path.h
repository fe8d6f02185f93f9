#pragma once

#include "common/result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::sop {

// Whether the text is a UUID in the hyphenated 8-4-4-4-12 form of hexadecimal digits (either
// case): the only ids that name a guide draft, and so never a path of another folder.
// Thread-safe: pure.
bool is_sop_id(std::string_view id);

// `check_sop_path`: the draft folder `<library root>/sops/<id>` of a guide id from the interface;
// fails with "Not a Vantorix SOP" for an id that is not a UUID. Nothing is looked at on disk.
// Thread-safe: pure.
common::Result<std::filesystem::path> check_sop_path(const std::filesystem::path& library_root, std::string_view id);

}  // namespace vantorix::sop
