/*
 * Turns a path given by the interface into the resolved path of a regular file inside the library,
 * or into an error sentence.
 */
#include "library/project/recording_path.h"

#include "common/path_inside.h"

#include <system_error>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;

}  // namespace

common::Result<fs::path> check_recording_path(const Library& library, std::string_view path) {
  std::error_code error;
  // A NUL byte would cut the path short on its way to the system.
  if (path.empty() || path.find('\0') != std::string_view::npos) {
    return AppError::message(std::string(kFileNoLongerExists));
  }
  const fs::path resolved = fs::canonical(fs::path(path), error);
  if (error) return AppError::message(std::string(kFileNoLongerExists));
  // The root is resolved as well, because a root reached through a link would not match the
  // resolved file path.
  const fs::path root = fs::canonical(library.root(), error);
  if (error) return AppError::message(std::string(kLibraryFolderMissing));
  // A file that vanishes after it was resolved makes is_regular_file give false, so it is refused
  // here too.
  if (!common::is_strictly_inside(resolved, root) || !fs::is_regular_file(resolved, error)) {
    return AppError::message(std::string(kNotARecording));
  }
  return resolved;
}

}  // namespace vantorix::library
