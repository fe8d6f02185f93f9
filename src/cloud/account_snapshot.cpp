/*
 * Builds one account record from the stored state, the settings, the tenant list and the tenant
 * map, then derives the tray label and the interface's payload from it. No two of the locks are
 * held together, so the parts can come from slightly different moments.
 */
#include "cloud/account_snapshot.h"

namespace vantorix::cloud {
namespace {

constexpr std::string_view kPersonal = "Personal";

}  // namespace

std::optional<std::string> find_organization_id(const std::optional<std::string>& id,
                                                const std::vector<OrganizationEntry>& organizations) {
  if (!id) return std::nullopt;
  for (const OrganizationEntry& entry : organizations) {
    if (entry.id == *id) return id;
  }
  return std::nullopt;
}

AccountState account_snapshot(const Cloud& cloud) {
  AccountState account;
  {
    auto stored = cloud.account_state().lock();
    if (!stored.is_poisoned()) account = *stored;
  }
  account.organizations_enabled = cloud_settings_snapshot(cloud).organizations;
  if (!account.signed_in || !account.organizations_enabled) return account;
  TenantList list;
  {
    auto stored = cloud.tenant_list().lock();
    if (!stored.is_poisoned()) list = *stored;
  }
  std::optional<std::string> chosen;
  if (list.user_id) {
    auto map = cloud.tenant_map().lock();
    if (!map.is_poisoned()) {
      auto found = map->entries.find(*list.user_id);
      if (found != map->entries.end()) chosen = found->second;
    }
  }
  // A remembered id that is no longer listed becomes none: a choice of "b" with only "a" listed
  // gives the Personal account. The lookup must come before the next line moves the list away.
  account.active_org_id = find_organization_id(chosen, list.organizations);
  account.organizations = std::move(list.organizations);
  return account;
}

std::optional<std::string> upload_destination(const AccountState& account) {
  if (!account.organizations_enabled || !account.signed_in || account.organizations.empty()) return std::nullopt;
  return active_org_name(account).value_or(std::string(kPersonal));
}

void emit_account_changed(const Cloud& cloud) {
  // One snapshot feeds both receivers, so the tray and the windows agree.
  const AccountState snapshot = account_snapshot(cloud);
  cloud.shell().show_upload_destination(upload_destination(snapshot));
  cloud.shell().emit(kAccountEvent, json::to_value(snapshot));
}

}  // namespace vantorix::cloud
