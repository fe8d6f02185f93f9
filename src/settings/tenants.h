#pragma once

#include "common/result.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace vantorix::settings {

inline constexpr std::string_view kTenantsFileName = "tenants.json";

// The organization that each signed-in person last chose: user id → organization id
// (`tenants.json`, one JSON object of strings).
using TenantChoices = std::map<std::string, std::string, std::less<>>;

// "user_" and 1 to 91 ASCII letters or digits, or 16 to 64 ASCII letters or digits.
bool is_valid_user_id(std::string_view id);
// "org_" and 1 to 92 ASCII letters or digits, or 16 to 64 ASCII letters or digits.
bool is_valid_org_id(std::string_view id);

// `tenants.json` of the data folder with only the entries whose user and organization ids are
// valid; an empty map when the file is missing or is not an object of strings.
TenantChoices load_tenants(const std::filesystem::path& data_folder);
// Replaces `tenants.json` with the pretty map; a File error leaves the old file.
common::Result<void> write_tenants(const std::filesystem::path& data_folder, const TenantChoices& choices);

}  // namespace vantorix::settings
