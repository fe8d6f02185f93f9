/*
 * Loads the shared cloud state from the data folder at construction, then offers short locked
 * reads and writes of it. Each helper takes a single lock and copies or replaces the value, so
 * callers work on copies. A poisoned lock turns a read into a fallback and drops a write.
 */
#include "cloud/cloud.h"

#include "cloud/server_url.h"

#include <utility>

namespace vantorix::cloud {
namespace {

// Stored addresses are taken as written, but only those that the settings would accept: a file
// edited by hand to a plain-http address would otherwise send tokens over it.
settings::Settings loaded_settings(const std::filesystem::path& data_folder) {
  settings::Settings stored = settings::load_cloud_settings(data_folder);
  // One refused address discards the whole stored settings, so a stored address is never paired
  // with a default one.
  if (!normalize_server_url(stored.web_url) || !normalize_server_url(stored.convex_url)) {
    return settings::default_cloud_settings();
  }
  return stored;
}

}  // namespace

Cloud::Cloud(const std::filesystem::path& data_folder, CloudServices services) : fields_(std::make_unique<Fields>()) {
  fields_->data_folder = data_folder;
  // No other thread can reach the fields during construction, so the locks below are taken without
  // a poison check.
  fields_->services = std::move(services);
  *fields_->connection_settings.lock() = loaded_settings(data_folder);
  *fields_->tenant_map.lock() = TenantMap{data_folder, settings::load_tenants(data_folder)};
}

settings::Settings cloud_settings_snapshot(const Cloud& cloud) {
  auto settings = cloud.connection_settings().lock();
  if (settings.is_poisoned()) return settings::default_cloud_settings();
  return *settings;
}

void set_account_state(const Cloud& cloud, AccountState account) {
  auto stored = cloud.account_state().lock();
  if (!stored.is_poisoned()) *stored = std::move(account);
}

void clear_tenant_list(const Cloud& cloud) {
  auto list = cloud.tenant_list().lock();
  if (!list.is_poisoned()) *list = TenantList{};
}

void set_session_active_org(const Cloud& cloud, std::optional<std::string> organization_id) {
  auto active = cloud.session_active_org().lock();
  if (!active.is_poisoned()) *active = std::move(organization_id);
}

// An empty result means either no active organisation or a poisoned lock.
std::optional<std::string> session_active_org_snapshot(const Cloud& cloud) {
  auto active = cloud.session_active_org().lock();
  if (active.is_poisoned()) return std::nullopt;
  return *active;
}

void clear_token_cache(const Cloud& cloud) {
  // The guard is named so that it lives until the cache is emptied; a temporary would unlock at
  // once.
  auto held = cloud.token_lock().lock();
  cloud.token_cache().clear();
}

}  // namespace vantorix::cloud
