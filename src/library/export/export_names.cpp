/*
 * Checks an export's file name against an ASCII allow-list and a list of endings, with its own
 * character tests so that the locale plays no part.
 */
#include "library/export/export_names.h"

#include <algorithm>
#include <string>

namespace vantorix::library {
namespace {

bool is_name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool is_allowed_export_name(std::string_view name, std::span<const std::string_view> suffixes) {
  if (name.empty() || name.size() > kMaxExportNameBytes || name.front() == '.') return false;
  if (!std::all_of(name.begin(), name.end(), is_name_character)) return false;
  if (name.find("..") != std::string_view::npos) return false;
  // Only the name is lowered, so the suffixes must already be in lower case: "Demo.MP4" is
  // compared as "demo.mp4" and matches ".mp4".
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
  return std::any_of(suffixes.begin(), suffixes.end(),
                     [&lower](std::string_view suffix) { return std::string_view(lower).ends_with(suffix); });
}

}  // namespace vantorix::library
