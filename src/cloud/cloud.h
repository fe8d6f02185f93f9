#pragma once

#include "cloud/account_state.h"
#include "cloud/cloud_shell.h"
#include "cloud/monotonic_clock.h"
#include "cloud/one_shot.h"
#include "cloud/tenant_scope.h"
#include "cloud/token_lock.h"
#include "cloud/token_reply.h"
#include "common/guarded.h"
#include "platform/http_client.h"
#include "platform/secret_store.h"
#include "settings/cloud_settings.h"
#include "settings/tenants.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vantorix::cloud {

inline constexpr std::string_view kUserAgent = "VantorixDesktop/0.1.1";

// The organisations of the signed-in person and whose they are.
struct TenantList {
  std::vector<OrganizationEntry> organizations;
  std::optional<std::string> user_id;
};

// The organisation each person last chose, and the folder of `tenants.json`.
struct TenantMap {
  std::filesystem::path data_folder;
  settings::TenantChoices entries;
};

// The last answer of the web application's features probe and the address it came from.
struct FeaturesProbe {
  std::string web_url;
  bool session_mode = false;
};

// The one token request waiting for the sign-in window.
struct PendingWindowRequest {
  TenantScope scope;
  OneShot<TokenReply>::Sender reply;
};

struct CachedToken {
  std::string token;
  std::chrono::steady_clock::time_point obtained_at;
};
using TokenCache = std::unordered_map<TenantScope, CachedToken, TenantScopeHash>;

// The services the cloud code works through; each outlives the state.
struct CloudServices {
  std::shared_ptr<platform::HttpClient> http;
  std::shared_ptr<platform::SecretStore> secrets;
  std::shared_ptr<CloudShell> shell;
  std::shared_ptr<const MonotonicClock> clock;
};

// Everything the core knows about the cloud, registered once as managed state. Each field that
// changes has a lock of its own, held only to copy or replace the value; where two are needed
// the order is tenant_list before tenant_map. The token cache's lock is the one that may be held
// across network calls (tokens.h).
// Thread-safe.
class Cloud {
 public:
  // Its fields synchronise themselves; the registry adds no lock of its own.
  using synchronisation = common::SynchronisesItself;

  Cloud(const std::filesystem::path& data_folder, CloudServices services);

  const std::filesystem::path& data_folder() const { return fields_->data_folder; }
  platform::HttpClient& http() const { return *fields_->services.http; }
  platform::SecretStore& secrets() const { return *fields_->services.secrets; }
  CloudShell& shell() const { return *fields_->services.shell; }
  const MonotonicClock& clock() const { return *fields_->services.clock; }

  common::Guarded<settings::Settings>& connection_settings() const { return fields_->connection_settings; }
  common::Guarded<AccountState>& account_state() const { return fields_->account_state; }
  common::Guarded<TenantList>& tenant_list() const { return fields_->tenant_list; }
  common::Guarded<TenantMap>& tenant_map() const { return fields_->tenant_map; }
  common::Guarded<std::optional<PendingWindowRequest>>& pending_window_request() const {
    return fields_->pending_window_request;
  }
  // Touch token_cache() only while holding token_lock().
  TokenLock& token_lock() const { return fields_->token_lock; }
  TokenCache& token_cache() const { return fields_->token_cache; }
  common::Guarded<std::optional<FeaturesProbe>>& features_probe() const { return fields_->features_probe; }
  common::Guarded<std::optional<std::string>>& session_active_org() const { return fields_->session_active_org; }
  std::atomic<std::uint64_t>& sign_in_attempt() const { return fields_->sign_in_attempt; }
  std::atomic<bool>& token_cache_stale() const { return fields_->token_cache_stale; }

 private:
  struct Fields {
    std::filesystem::path data_folder;
    CloudServices services;
    common::Guarded<settings::Settings> connection_settings;
    common::Guarded<AccountState> account_state;
    common::Guarded<TenantList> tenant_list;
    common::Guarded<TenantMap> tenant_map;
    common::Guarded<std::optional<PendingWindowRequest>> pending_window_request;
    TokenLock token_lock;
    TokenCache token_cache;
    common::Guarded<std::optional<FeaturesProbe>> features_probe;
    common::Guarded<std::optional<std::string>> session_active_org;
    std::atomic<std::uint64_t> sign_in_attempt = 0;
    std::atomic<bool> token_cache_stale = true;
  };
  // On the heap so that the state can move into the registry at start-up.
  std::unique_ptr<Fields> fields_;
};

// A copy of the connection settings; the defaults when the lock is poisoned.
settings::Settings cloud_settings_snapshot(const Cloud& cloud);
// Replaces the stored account; dropped when the lock is poisoned.
void set_account_state(const Cloud& cloud, AccountState account);
// No organisations and no user id; nothing changes when the lock is poisoned.
void clear_tenant_list(const Cloud& cloud);
void set_session_active_org(const Cloud& cloud, std::optional<std::string> organization_id);
std::optional<std::string> session_active_org_snapshot(const Cloud& cloud);
// Waits for the token lock (behind any running token request), then empties the cache.
void clear_token_cache(const Cloud& cloud);

}  // namespace vantorix::cloud
