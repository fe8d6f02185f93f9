/*
 * Judges whether a path can be imported and derives a normalised extension and a default title
 * from it. The extension test runs on the written name before the file system is consulted, and
 * again on the name the links lead to. Comparing paths and making titles work on the text alone,
 * without touching the disk.
 */
#include "library/import/import_file_check.h"

#include "common/ascii_case.h"
#include "common/json/utf8.h"
#include "common/white_space.h"
#include "library/project/user_text.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;

constexpr std::string_view kDefaultImportTitle = "Imported video";

// The returned views point at string literals, so they stay valid after `lower` is gone.
std::optional<std::string_view> normalised_extension(std::string_view extension) {
  const std::string lower = common::ascii_lower(extension);
  if (lower == "mp4" || lower == "m4v") return "mp4";
  if (lower == "mov") return "mov";
  if (lower == "webm") return "webm";
  return std::nullopt;
}

// The components of a written path, without empty and "." ones; a leading "/" is kept as one.
std::vector<std::string_view> written_components(std::string_view path) {
  // "/a//./b/" gives "/", "a" and "b", just as "/a/b" does, while "a/b" differs by the missing
  // "/". The parts are views into `path` and must not outlive its text.
  std::vector<std::string_view> parts;
  if (path.starts_with('/')) parts.emplace_back("/");
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// The normalised extension of the file's name, or the sentence that refuses the name.
common::Result<std::string> supported_extension(const fs::path& file) {
  const std::string name = file.filename().string();
  const bool has_name = !name.empty() && common::json::is_valid_utf8(name);
  const std::string extension = file.extension().string();
  // A name that ends in a dot has the extension ".", of size 1, which leaves nothing to compare.
  const auto normalised = extension.size() > 1 && common::json::is_valid_utf8(extension)
                              ? normalised_extension(std::string_view(extension).substr(1))
                              : std::nullopt;
  if (!normalised)
    return AppError::message((has_name ? name : std::string(kThisFile)) + std::string(kNotASupportedVideo));
  return std::string(*normalised);
}

}  // namespace

common::Result<ImportSource> validate_import_file(std::string_view path) {
  const auto supported = supported_extension(fs::path(path));
  if (!supported) return supported.error();
  std::error_code error;
  // Resolving needs the file to exist, so a missing file or broken link ends here; the error code
  // keeps it from throwing.
  const fs::path resolved = fs::canonical(fs::path(path), error);
  if (error) return AppError::message(std::string(path) + std::string(kCouldNotBeFound));
  auto target = supported_extension(resolved);
  if (!target) return target.error();
  const fs::file_status status = fs::status(resolved, error);
  if (error || !fs::exists(status)) return AppError::message(std::string(path) + std::string(kCouldNotBeFound));
  // The size is asked of regular files only, and a failure to read it is caught by the next
  // condition.
  const std::uintmax_t size = fs::is_regular_file(status) ? fs::file_size(resolved, error) : 0;
  if (!fs::is_regular_file(status) || error || size == 0) {
    return AppError::message(std::string(path) + std::string(kNotAVideoFile));
  }
  return ImportSource{resolved.string(), *std::move(target)};
}

bool is_same_written_path(std::string_view a, std::string_view b) {
  return written_components(a) == written_components(b);
}

std::string imported_video_title(std::string_view path) {
  // Only the last extension goes: "trip.final.mp4" becomes "trip.final". A stem that is not valid
  // UTF-8 gets the default title.
  const std::string stem = fs::path(path).stem().string();
  const std::string title =
      common::json::is_valid_utf8(stem) ? first_characters(common::trim_white_space(stem), kMaxTitleCharacters) : std::string();
  return title.empty() ? std::string(kDefaultImportTitle) : title;
}

}  // namespace vantorix::library
