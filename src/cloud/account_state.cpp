/*
 * Finds organisation names by walking the account's own list, so a name is known only while the
 * record carries that organisation's entry.
 */
#include "cloud/account_state.h"

namespace vantorix::cloud {

std::optional<std::string> org_name_of(const AccountState& account, const std::optional<std::string>& org_id) {
  if (!org_id) return std::nullopt;
  for (const OrganizationEntry& entry : account.organizations) {
    if (entry.id == *org_id) return entry.name;
  }
  return std::nullopt;
}

std::optional<std::string> active_org_name(const AccountState& account) {
  return org_name_of(account, account.active_org_id);
}

}  // namespace vantorix::cloud
