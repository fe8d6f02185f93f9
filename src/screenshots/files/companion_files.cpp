/*
 * Recognises companion files by the end of their names, and builds a companion's path by swapping
 * a screenshot's extension for such an ending.
 */
#include "screenshots/files/companion_files.h"

#include <algorithm>
#include <string>

namespace vantorix::screenshots {

bool has_companion_ending(std::string_view file_name) {
  return std::ranges::any_of(kCompanionEndings, [&](std::string_view ending) { return file_name.ends_with(ending); });
}

// "a.b.png" with ".share.json" gives "a.b.share.json"; ".png" counts as all stem and gives
// ".png.share.json".
std::filesystem::path screenshot_sidecar_path(const std::filesystem::path& path, std::string_view ending) {
  const std::string name = path.filename().native();
  const std::size_t dot = name.rfind('.');
  // A leading dot starts a hidden name, not an extension.
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  return path.parent_path() / (stem + std::string(ending));
}

}  // namespace vantorix::screenshots
