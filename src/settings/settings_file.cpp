#include "settings/settings_file.h"

#include "common/atomic_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace vantorix::settings {

namespace fs = std::filesystem;

std::optional<std::string> read_text_file(const fs::path& file) {
  std::error_code error;
  // A folder opens as a stream on Linux and only fails on the first read; refuse it up front.
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return text;
}

common::Result<void> write_text_file(const fs::path& file, std::string_view text, std::optional<fs::perms> permissions) {
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  if (error) return common::AppError::file(error);
  return common::write_file_atomic(file, text, permissions);
}

}  // namespace vantorix::settings
