/*
 * Maps a version id to its folder by joining path parts, after checking the id.
 */
#include "library/versions/version_folder.h"

#include "library/edit/edit_target.h"
#include "library/versions/version_rules.h"

#include <string>

namespace vantorix::library {

common::Result<std::filesystem::path> version_folder(const std::filesystem::path& project_folder,
                                                     std::string_view version_id) {
  // Main is refused separately, since is_valid_version_id lets it through although it has no
  // folder under the versions folder.
  if (version_id == kMainVersionId || !is_valid_version_id(version_id)) {
    return common::AppError::message(version_not_found(version_id));
  }
  return project_folder / kVersionsFolderName / std::string(version_id);
}

}  // namespace vantorix::library
