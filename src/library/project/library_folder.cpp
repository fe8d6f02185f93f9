#include "library/project/library_folder.h"

#include <algorithm>
#include <system_error>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

AppError not_a_folder() { return AppError::file(std::make_error_code(std::errc::not_a_directory)); }

// Whether a component names a level of its own: "." and ".." would lead elsewhere than the path
// reads, and an empty one comes from a trailing separator.
bool is_plain_name(const fs::path& component) { return !component.empty() && component != "." && component != ".."; }

Result<void> check_level(const fs::path& level, MissingLevels missing) {
  std::error_code error;
  fs::file_status status = fs::symlink_status(level, error);
  if (status.type() == fs::file_type::not_found && missing == MissingLevels::Create) {
    fs::create_directory(level, error);
    if (error) return AppError::file(error);
    // Looked at again: a link planted between the look and the make is refused like any other.
    status = fs::symlink_status(level, error);
  }
  if (status.type() == fs::file_type::not_found)
    return AppError::file(std::make_error_code(std::errc::no_such_file_or_directory));
  if (error) return AppError::file(error);
  if (status.type() != fs::file_type::directory) return not_a_folder();
  return {};
}

}  // namespace

Result<void> prepare_library_folder(const Library& library, const fs::path& folder, MissingLevels missing) {
  const fs::path& root = library.root();
  const auto [in_root, in_folder] = std::mismatch(root.begin(), root.end(), folder.begin(), folder.end());
  if (in_root != root.end() || in_folder == folder.end()) return not_a_folder();
  fs::path level = root;
  for (auto component = in_folder; component != folder.end(); ++component) {
    if (!is_plain_name(*component)) return not_a_folder();
    level /= *component;
    if (auto checked = check_level(level, missing); !checked) return checked;
  }
  return {};
}

}  // namespace vantorix::library
