/*
 * Decides containment from where two paths first differ.
 */
#include "common/path_inside.h"

#include <algorithm>

namespace vantorix::common {

bool is_strictly_inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto [in_folder, in_path] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  // The folder must be used up while the path has components left.
  return in_folder == folder.end() && in_path != path.end();
}

}  // namespace vantorix::common
