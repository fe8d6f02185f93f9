/*
 * Stores which organization each user last chose and filters out malformed entries on loading.
 * Both id checks share one rule and differ only in the prefix. Saving does not check ids, so an
 * invalid entry can reach the file but is dropped at the next load.
 */
#include "settings/tenants.h"

#include "settings/ascii.h"
#include "settings/settings_file.h"

#include <algorithm>

namespace vantorix::settings {

namespace {

// Counts the prefix as well: "user_" takes 5 of the 96 characters and leaves 91.
constexpr std::size_t kMaxPrefixedIdLength = 96;
constexpr std::size_t kMinPlainIdLength = 16;
constexpr std::size_t kMaxPlainIdLength = 64;

bool all_alphanumeric(std::string_view text) { return std::all_of(text.begin(), text.end(), is_ascii_alphanumeric); }

bool is_valid_id(std::string_view id, std::string_view prefix) {
  if (id.starts_with(prefix)) {
    const auto rest = id.substr(prefix.size());
    return !rest.empty() && id.size() <= kMaxPrefixedIdLength && all_alphanumeric(rest);
  }
  return id.size() >= kMinPlainIdLength && id.size() <= kMaxPlainIdLength && all_alphanumeric(id);
}

}  // namespace

bool is_valid_user_id(std::string_view id) { return is_valid_id(id, "user_"); }

bool is_valid_org_id(std::string_view id) { return is_valid_id(id, "org_"); }

TenantChoices load_tenants(const std::filesystem::path& data_folder) {
  auto stored = load_record_file<TenantChoices>(data_folder / kTenantsFileName).value_or(TenantChoices{});
  // One bad id, key or value, drops the whole pair. Only the map in memory shrinks; the file keeps
  // the entry until the next write.
  std::erase_if(stored, [](const auto& entry) { return !is_valid_user_id(entry.first) || !is_valid_org_id(entry.second); });
  return stored;
}

common::Result<void> write_tenants(const std::filesystem::path& data_folder, const TenantChoices& choices) {
  return save_record_file(data_folder / kTenantsFileName, choices);
}

}  // namespace vantorix::settings
