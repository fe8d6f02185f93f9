#include "cloud/account_state.h"

namespace vantorix::cloud {

std::optional<std::string> active_org_name(const AccountState& account) {
  if (!account.active_org_id) return std::nullopt;
  for (const OrganizationEntry& entry : account.organizations) {
    if (entry.id == *account.active_org_id) return entry.name;
  }
  return std::nullopt;
}

}  // namespace vantorix::cloud
