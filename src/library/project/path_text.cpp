/*
 * Passes the path's native bytes to the shared UTF-8 repair.
 */
#include "library/project/path_text.h"

#include "common/json/utf8.h"

namespace vantorix::library {

std::string path_text(const std::filesystem::path& path) { return common::json::utf8_lossy(path.native()); }

}  // namespace vantorix::library
