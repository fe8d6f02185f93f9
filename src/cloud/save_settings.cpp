#include "cloud/save_settings.h"

#include "cloud/account_snapshot.h"
#include "cloud/server_url.h"
#include "cloud/sign_in_window.h"
#include "cloud/tokens.h"

#include <chrono>
#include <utility>

namespace vantorix::cloud {
namespace {

constexpr std::chrono::seconds kSettingsChangeWindowWait{12};

}  // namespace

common::Result<settings::Settings> save_settings(const Cloud& cloud, settings::Settings wanted) {
  auto web_url = normalize_server_url(wanted.web_url);
  if (!web_url) return web_url.error();
  auto convex_url = normalize_server_url(wanted.convex_url);
  if (!convex_url) return convex_url.error();
  settings::Settings next{std::move(*web_url), std::move(*convex_url), wanted.organizations};
  if (auto written = settings::write_cloud_settings(cloud.data_folder(), next); !written) return written.error();
  const settings::Settings old = cloud_settings_snapshot(cloud);
  const bool web_changed = next.web_url != old.web_url;
  const bool organizations_changed = next.organizations != old.organizations;
  {
    auto current = cloud.connection_settings().lock();
    if (current.is_poisoned()) return common::AppError::message(std::string(kSettingsUnavailable));
    *current = next;
  }
  if (web_changed) {
    {
      auto probe = cloud.features_probe().lock();
      if (!probe.is_poisoned()) probe->reset();
    }
    set_session_active_org(cloud, std::nullopt);
    // The window shows the old web application's pages; failing to close it changes nothing here.
    if (cloud.shell().window_exists(kSignInWindow)) (void)cloud.shell().close_window(kSignInWindow);
    set_account_state(cloud, AccountState{});
    clear_tenant_list(cloud);
  }
  if (!web_changed && !organizations_changed) return next;
  // A token request may hold the lock across the network; its tokens are then only marked stale.
  if (auto held = cloud.token_lock().try_lock()) cloud.token_cache().clear();
  cloud.token_cache_stale() = true;
  emit_account_changed(cloud);
  if (organizations_changed && !next.organizations && !web_changed && account_snapshot(cloud).signed_in) {
    cloud.shell().run_in_background([&cloud] { settings_changed_task(cloud); });
  }
  return next;
}

void settings_changed_task(const Cloud& cloud) {
  // The answer is not wanted: obtaining it moves the web session back to the personal space.
  (void)access_token_for_tenant(cloud, Personal{}, kSettingsChangeWindowWait);
  clear_token_cache(cloud);
}

}  // namespace vantorix::cloud
