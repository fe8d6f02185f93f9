/*
 * Brings version names and titles into the form that records hold, each cut to a character limit.
 */
#include "library/version_name.h"

#include "library/user_text.h"

namespace vantorix::library {

std::string normalize_version_name(std::string_view name, std::string_view default_name) {
  // Collapsing comes before the cut, so a run of spaces counts as one character towards the limit.
  std::string normalized = first_characters(collapse_white_space(name), kMaxVersionNameCharacters);
  if (normalized.empty()) return std::string(default_name);
  return normalized;
}

// Unlike a name, a title keeps its inner white space, and a blank one gives none instead of a
// default.
std::optional<std::string> normalize_version_title(std::string_view title) {
  std::string normalized = first_characters(trim_white_space(title), kMaxTitleCharacters);
  if (normalized.empty()) return std::nullopt;
  return normalized;
}

}  // namespace vantorix::library
