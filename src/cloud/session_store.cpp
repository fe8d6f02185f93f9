/*
 * Keeps the session token in the system's secret store, one entry per web address, and resets the
 * state that hangs on a session when it is removed. Loading and saving use the address the caller
 * gives, while removal takes it from the current settings.
 */
#include "cloud/session_store.h"

#include "cloud/account_snapshot.h"
#include "cloud/server_url.h"

namespace vantorix::cloud {

std::string session_keychain_account(std::string_view web_url) {
  return "session:" + std::string(without_trailing_slashes(web_url));
}

std::optional<std::string> load_session_keychain(const Cloud& cloud, std::string_view web_url) {
  return cloud.secrets().load(kSessionService, session_keychain_account(web_url));
}

common::Result<void> save_session_keychain(const Cloud& cloud, std::string_view web_url, std::string_view token) {
  const int status = cloud.secrets().store(kSessionService, session_keychain_account(web_url), token);
  if (status == 0) return {};
  return common::AppError::message("Could not save the Vantorix session in the system keyring (" +
                                   std::to_string(status) + ")");
}

void remove_session_keychain(const Cloud& cloud) {
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  cloud.secrets().remove(kSessionService, session_keychain_account(web_url));
  set_session_active_org(cloud, std::nullopt);
  clear_token_cache(cloud);
  set_account_state(cloud, AccountState{});
  clear_tenant_list(cloud);
  cloud.token_cache_stale() = true;
  // Announced last, so that whoever reads the account in response finds it already signed out.
  emit_account_changed(cloud);
}

}  // namespace vantorix::cloud
