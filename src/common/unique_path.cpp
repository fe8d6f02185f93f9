#include "common/unique_path.h"

#include <string>
#include <system_error>

namespace vantorix::common {
namespace {

constexpr int kFirstNumber = 2;
constexpr int kLastNumber = 9999;

bool is_free(const std::filesystem::path& path) {
  // symlink_status does not follow links, so a dangling link counts as taken.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
  return error || !std::filesystem::exists(status);
}

}  // namespace

std::optional<std::filesystem::path> unique_file_path(const std::filesystem::path& folder,
                                                      std::string_view wished_name) {
  std::filesystem::path wished = folder / wished_name;
  if (is_free(wished)) return wished;

  // The last "." starts the extension, unless it is the name's first character (".hidden").
  const std::size_t dot = wished_name.rfind('.');
  const bool has_extension = dot != std::string_view::npos && dot != 0;
  const std::string_view stem = has_extension ? wished_name.substr(0, dot) : wished_name;
  const std::string_view extension = has_extension ? wished_name.substr(dot) : std::string_view();

  for (int number = kFirstNumber; number <= kLastNumber; ++number) {
    std::string name(stem);
    name += ' ';
    name += std::to_string(number);
    name += extension;
    std::filesystem::path candidate = folder / name;
    if (is_free(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace vantorix::common
