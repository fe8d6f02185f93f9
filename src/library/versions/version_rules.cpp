/*
 * Decides from the arguments alone which ids and settings values a version may carry.
 */
#include "library/versions/version_rules.h"

#include "common/json/json.h"

namespace vantorix::library {
namespace {

constexpr std::string_view kVersionIdPrefix = "v-";
// Both limits count what follows the prefix, so a whole id has 8 to 26 characters; "v-abc123" is
// among the shortest.
constexpr std::size_t kMinVersionIdSuffix = 6;
constexpr std::size_t kMaxVersionIdSuffix = 24;

}  // namespace

bool is_valid_version_id(std::string_view id) {
  if (id == kMainVersionId) return true;
  if (!id.starts_with(kVersionIdPrefix)) return false;
  const std::string_view suffix = id.substr(kVersionIdPrefix.size());
  if (suffix.size() < kMinVersionIdSuffix || suffix.size() > kMaxVersionIdSuffix) return false;
  for (const char c : suffix) {
    // Upper case is refused, so no two valid ids differ in case alone.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

bool is_main_version_id(std::optional<std::string_view> id) { return !id || id->empty() || *id == kMainVersionId; }

common::Result<std::optional<common::json::Value>> check_version_settings(const common::json::Value* value) {
  if (value == nullptr || value->is_null()) return std::optional<common::json::Value>();
  // The size is in bytes, not characters: 16384 pass and 16385 fail. Only objects are written out
  // to be measured.
  if (!value->is_object() || common::json::to_compact(*value).size() > kMaxVersionSettingsBytes) {
    return common::AppError::message(std::string(kInvalidVersionSettings));
  }
  return std::optional<common::json::Value>(*value);
}

}  // namespace vantorix::library
