#include "cloud/account_commands.h"

#include "cloud/account_snapshot.h"
#include "cloud/save_settings.h"
#include "cloud/session_endpoints.h"
#include "cloud/session_refresh.h"
#include "cloud/session_store.h"
#include "cloud/sign_in_window.h"
#include "cloud/tenant_entries.h"
#include "cloud/tokens.h"

#include <thread>

namespace vantorix::cloud {
namespace {

constexpr std::chrono::seconds kAccountWindowWait{12};
// The page's own sign-out runs in the window before its data goes.
constexpr std::chrono::milliseconds kPageSignOutPause{800};

AccountState signed_out_account(const Cloud& cloud) {
  AccountState signed_out;
  signed_out.organizations_enabled = cloud_settings_snapshot(cloud).organizations;
  return signed_out;
}

// The interface checks the account as each window starts. Someone who never signed in has
// nothing to check, and asking would reach the web application (its features, or a hidden
// window loading its pages) before the person chose to use it: only a signed-in account, a
// stored session or an open sign-in window is checked with the web application.
bool has_sign_in_to_check(const Cloud& cloud, const AccountState& account) {
  if (account.signed_in || cloud.shell().window_exists(kSignInWindow)) return true;
  return load_session_keychain(cloud, cloud_settings_snapshot(cloud).web_url).has_value();
}

}  // namespace

AccountState refresh_account(const Cloud& cloud) {
  cloud.token_cache_stale() = true;
  const AccountState before = account_snapshot(cloud);
  if (!has_sign_in_to_check(cloud, before)) return signed_out_account(cloud);
  if (probe_web_features(cloud)) {
    AccountState after = refresh_from_session(cloud);
    if (account_changed(after, before)) emit_account_changed(cloud);
    return after;
  }
  auto token = active_access_token(cloud, kAccountWindowWait);
  if (account_changed(account_snapshot(cloud), before)) emit_account_changed(cloud);
  if (!token) return signed_out_account(cloud);
  return account_snapshot(cloud);
}

common::Result<AccountState> set_active_tenant(const Cloud& cloud, const std::optional<std::string>& organization_id) {
  if (!cloud_settings_snapshot(cloud).organizations) return common::AppError::message(std::string(kOrganizationsOff));
  if (!account_snapshot(cloud).signed_in) return common::AppError::message(std::string(kSignInFirst));
  TenantList list;
  {
    auto stored = cloud.tenant_list().lock();
    if (stored.is_poisoned()) return common::AppError::message(std::string(kSignInUnavailable));
    list = *stored;
  }
  if (!list.user_id) return common::AppError::message(std::string(kSignInFirst));
  if (organization_id && !find_organization_id(organization_id, list.organizations)) {
    return common::AppError::message(std::string(kNotOneOfYours));
  }
  {
    auto map = cloud.tenant_map().lock();
    if (map.is_poisoned()) return common::AppError::message(std::string(kSignInUnavailable));
    if (auto chosen = set_tenant_choice(*map, *list.user_id, organization_id); !chosen) return chosen.error();
  }
  clear_token_cache(cloud);
  cloud.token_cache_stale() = true;
  emit_account_changed(cloud);
  auto token = active_access_token(cloud, kBackendWindowWait);
  emit_account_changed(cloud);
  if (!token) return token.error();
  AccountState after = account_snapshot(cloud);
  if (after.active_org_id != organization_id) return common::AppError::message(std::string(kNotAMember));
  return after;
}

common::Result<std::optional<std::string>> cloud_token(const Cloud& cloud, std::string_view calling_window,
                                                       bool force) {
  if (calling_window != "main") return common::AppError::message(std::string(kOnlyMainWindow));
  if (!account_snapshot(cloud).signed_in) return std::optional<std::string>();
  if (force) clear_token_cache(cloud);
  auto token = active_access_token(cloud, kAccountWindowWait);
  if (!token) return std::optional<std::string>();
  return std::optional<std::string>(std::move(*token));
}

void perform_sign_out(const Cloud& cloud) {
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  if (const std::optional<std::string> session = load_session_keychain(cloud, web_url)) {
    auto request = session_request(platform::HttpMethod::Post, session_auth_url(web_url, "/sign-out"), *session);
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = "{}";
    // Whatever the web application answers, the desktop forgets the session.
    (void)cloud.http().send(request);
    ++cloud.sign_in_attempt();
    remove_session_keychain(cloud);
    return;
  }
  CloudShell& shell = cloud.shell();
  if (shell.window_exists(kSignInWindow)) {
    // Each step is best effort: the local state below is reset whatever the window does.
    (void)shell.eval_script(kSignInWindow, kSignOutScript);
    std::this_thread::sleep_for(kPageSignOutPause);
    (void)shell.remove_website_data(kSignInWindow);
    (void)shell.close_window(kSignInWindow);
  }
  clear_token_cache(cloud);
  set_account_state(cloud, AccountState{});
  clear_tenant_list(cloud);
  cloud.token_cache_stale() = true;
  emit_account_changed(cloud);
}

}  // namespace vantorix::cloud
