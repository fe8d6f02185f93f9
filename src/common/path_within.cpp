/*
 * Decides containment by checking that the folder's components begin the path.
 */
#include "common/path_within.h"

#include <algorithm>

namespace vantorix::common {

bool is_at_or_below(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto [in_folder, in_path] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  // Equal paths also exhaust the folder, so they count.
  return in_folder == folder.end();
}

}  // namespace vantorix::common
