#include "library/versions/version_name.h"

#include "library/project/user_text.h"

#include <utility>

namespace vantorix::library {

std::string normalize_version_name(std::string_view name, std::string_view default_name) {
  std::string normalized = first_characters(collapse_white_space(name), kMaxVersionNameCharacters);
  if (normalized.empty()) return std::string(default_name);
  return normalized;
}

std::optional<std::string> normalize_version_title(std::string_view title) {
  // The rule of a project's title, where a blank one is no title rather than a refusal.
  auto normalized = normalize_title(title);
  if (!normalized) return std::nullopt;
  return *std::move(normalized);
}

}  // namespace vantorix::library
