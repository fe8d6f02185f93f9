#include "library/project/record_file.h"

#include "common/path_inside.h"
#include "library/export/export_files.h"
#include "library/versions/version_folder.h"

#include <string>
#include <system_error>
#include <vector>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;

bool is_plain_part(std::string_view part) {
  return !part.empty() && part != "." && part != ".." && part.find('\0') == std::string_view::npos;
}

// Whether the name has a form records use: a plain name, "exports/<name>" (a quick recording's
// published file) or "versions/<id>/<name>" (a version's files), every part plain.
bool is_record_name(std::string_view name) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t slash = name.find('/');
    parts.push_back(name.substr(0, slash));
    if (slash == std::string_view::npos) break;
    name.remove_prefix(slash + 1);
  }
  for (const std::string_view part : parts) {
    if (!is_plain_part(part)) return false;
  }
  return parts.size() == 1 || (parts.size() == 2 && parts[0] == kExportsFolderName) ||
         (parts.size() == 3 && parts[0] == kVersionsFolderName);
}

common::AppError outside() { return common::AppError::message(std::string(kRecordFileOutside)); }

}  // namespace

common::Result<fs::path> record_file_path(const fs::path& project_folder, std::string_view name) {
  if (!is_record_name(name)) return outside();
  std::error_code error;
  const fs::path folder = fs::canonical(project_folder, error);
  if (error) return outside();
  const fs::path named = folder / fs::path(std::string(name));
  const fs::file_status status = fs::symlink_status(named, error);
  if (error && status.type() != fs::file_type::not_found) return outside();
  // Something there, a link included, is judged by where it leads; a link that leads nowhere
  // could make a later write land anywhere.
  const fs::path resolved = fs::exists(status) ? fs::canonical(named, error) : fs::weakly_canonical(named, error);
  if (error || !common::is_strictly_inside(resolved, folder)) return outside();
  return resolved;
}

}  // namespace vantorix::library
