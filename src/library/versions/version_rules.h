#pragma once

#include "common/json/value.h"
#include "common/result.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vantorix::library {

inline constexpr std::string_view kMainVersionId = "main";
inline constexpr std::string_view kInvalidVersionSettings = "Invalid version settings";

// Longest compact JSON text of a version's `source`, `captionStyle` or `exportSettings`.
inline constexpr std::size_t kMaxVersionSettingsBytes = 16384;

// Thread-safe: pure functions.

// "main", or "v-" followed by 6 to 24 characters of 0-9 and a-z; such an id is safe as a folder name.
bool is_valid_version_id(std::string_view id);

// Whether a version argument names the recording's own edit: none, empty or "main".
bool is_main_version_id(std::optional<std::string_view> id);

// A settings value of a version: null or absent gives none; an object of at most
// kMaxVersionSettingsBytes in compact JSON is kept; anything else fails with "Invalid version settings".
common::Result<std::optional<common::json::Value>> check_version_settings(const common::json::Value* value);

}  // namespace vantorix::library
