#include "library/export/export_state.h"

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;

// "/a/b/" and "/a/b" name one folder; paths compare element by element, and the trailing
// separator would be an element of its own.
fs::path without_trailing_separator(fs::path folder) {
  while (folder.has_relative_path() && !folder.has_filename()) folder = folder.parent_path();
  return folder;
}

}  // namespace

bool ExportState::remember_folder(const fs::path& canonical_folder) {
  auto folders = shared_->chosen_folders.lock();
  if (folders.is_poisoned()) return false;
  folders->insert(without_trailing_separator(canonical_folder));
  return true;
}

bool ExportState::is_chosen(const fs::path& folder) const {
  const fs::path key = without_trailing_separator(folder);
  auto folders = shared_->chosen_folders.lock();
  if (folders.is_poisoned()) return false;
  return folders->contains(key);
}

}  // namespace vantorix::library
