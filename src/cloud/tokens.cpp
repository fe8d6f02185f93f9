/*
 * Obtains backend tokens per scope and makes backend calls with them. `probe_web_features` selects
 * the source: the stored session, exchanged at the web application's endpoints, or the hidden
 * window's page, which answers through a one-shot channel. Both paths read and fill the same cache
 * under `token_lock` and keep that lock during the exchange, so a queued request can use the token
 * its predecessor stored. For the active scope, the scope is compared before and after, since it
 * may change during the wait.
 */
#include "cloud/tokens.h"

#include "cloud/account_snapshot.h"
#include "cloud/organizations.h"
#include "cloud/session_endpoints.h"
#include "cloud/session_store.h"
#include "cloud/sign_in_window.h"

namespace vantorix::cloud {
namespace {

constexpr std::chrono::seconds kSessionTokenLife{599};
constexpr std::chrono::seconds kWindowTokenLife{29};
constexpr int kScopeAttempts = 3;
// Must stay equal to the error code in the sign-in window's script.
constexpr std::string_view kNotAMemberCode = "not-a-member";

// The cached token of the scope while its whole seconds of age are at most `life`.
const std::string* fresh_token(const Cloud& cloud, const TenantScope& scope, std::chrono::seconds life) {
  auto found = cloud.token_cache().find(scope);
  if (found == cloud.token_cache().end()) return nullptr;
  // The cast drops fractions: at 599.9 s the age is 599 and a session token still passes; at 600 s
  // it does not.
  const auto age = std::chrono::duration_cast<std::chrono::seconds>(cloud.clock().now() - found->second.obtained_at);
  // The pointer leads into the cache entry, so callers copy the token while they hold the token
  // lock.
  return age <= life ? &found->second.token : nullptr;
}

void store_token(const Cloud& cloud, const TenantScope& scope, const std::string& token) {
  // Age counts from when the token arrived here, and an older token of the same scope is replaced.
  cloud.token_cache()[scope] = CachedToken{token, cloud.clock().now()};
}

common::Result<std::string> session_mode_token(const Cloud& cloud, const TenantScope& scope) {
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  const std::optional<std::string> session = load_session_keychain(cloud, web_url);
  if (!session) return common::AppError::message(std::string(kSignInFirst));
  // `exchange` lets one caller claim the stale mark. The scope is tested first, so an untenanted
  // request leaves the mark for a later one that needs the list.
  if (!std::holds_alternative<Untenanted>(scope) && cloud.token_cache_stale().exchange(false)) {
    std::optional<std::string> user_id;
    {
      // The inner block releases the list before the network call below.
      auto list = cloud.tenant_list().lock();
      if (!list.is_poisoned()) user_id = list->user_id;
    }
    auto organizations = fetch_my_organizations(cloud, *session);
    // Without a known user or a fetched list the old list stays, and the token request goes on
    // regardless.
    if (user_id && organizations) rebuild_tenant_list(cloud, user_id, organizations);
  }
  // Held in an optional so that the permit can be given back early when the session has ended.
  std::optional<TokenLock::Held> held(cloud.token_lock().lock());
  const std::string* wanted_id = scope_organization(scope);
  const std::optional<std::string> wanted = wanted_id ? std::optional<std::string>(*wanted_id) : std::nullopt;
  // A fresh token is not enough; the session must also be in the wanted organisation. With a young
  // token for A while the session is in B, the code goes on and switches back to A.
  if (const std::string* cached = fresh_token(cloud, scope, kSessionTokenLife);
      cached && session_active_org_snapshot(cloud) == wanted) {
    return *cached;
  }
  // The exchange below takes no organisation, so the session is switched first. The new one is
  // recorded only after success; after a failure the next request tries the switch again.
  if (session_active_org_snapshot(cloud) != wanted) {
    if (auto made = set_active_organization(cloud.http(), web_url, *session, wanted); !made) return made.error();
    set_session_active_org(cloud, wanted);
  }
  auto exchanged = exchange_session_token(cloud.http(), web_url, *session);
  if (auto* error = std::get_if<common::AppError>(&exchanged)) return *error;
  if (std::holds_alternative<NoSession>(exchanged)) {
    held.reset();  // removing the session empties the cache, which takes the lock
    remove_session_keychain(cloud);
    return common::AppError::message(std::string(kSessionEnded));
  }
  const std::string& token = std::get<std::string>(exchanged);
  store_token(cloud, scope, token);
  return token;
}

common::Result<std::string> window_mode_token(const Cloud& cloud, const TenantScope& scope,
                                              std::chrono::milliseconds window_wait) {
  auto held = cloud.token_lock().lock();
  const bool refresh = !std::holds_alternative<Untenanted>(scope) && cloud.token_cache_stale().exchange(false);
  // With a refresh due the cache is passed over, so that the page is asked to reload the user and
  // the memberships.
  if (!refresh) {
    if (const std::string* cached = fresh_token(cloud, scope, kWindowTokenLife)) return *cached;
  }
  auto [sender, receiver] = OneShot<TokenReply>::make();
  {
    // The request is registered before the page is asked, so that a quick reply finds it. The
    // block ends this lock before the window is opened, which can block on the main thread, where
    // replies are handled.
    auto pending = cloud.pending_window_request().lock();
    if (pending.is_poisoned()) return common::AppError::message(std::string(kSignInUnavailable));
    // A request left here earlier is dropped with its sender: its waiter sees the channel close.
    *pending = PendingWindowRequest{scope, std::move(sender)};
  }
  // Read before opening, because afterwards the window exists in either case.
  const bool existed = cloud.shell().window_exists(kSignInWindow);
  if (auto opened = open_sign_in_window(cloud, WindowVisibility::Hidden); !opened) return opened.error();
  // A window opened just now asks by itself once its page has loaded.
  if (existed) (void)cloud.shell().eval_script(kSignInWindow, request_window_token(scope, refresh));
  TokenReply reply;
  const auto deadline = std::chrono::steady_clock::now() + window_wait;
  // A timeout and a closed channel end the same way, with the request to sign in.
  if (receiver.wait_until(deadline, reply) != OneShot<TokenReply>::Outcome::Value) {
    return common::AppError::message(std::string(kSignInFirst));
  }
  if (reply.error) {
    if (*reply.error == kNotAMemberCode) return common::AppError::message(std::string(kNotAMember));
    return common::AppError::message("Vantorix sign-in failed: " + *reply.error);
  }
  if (!reply.token || reply.token->empty()) return common::AppError::message(std::string(kSignInFirst));
  store_token(cloud, scope, *reply.token);
  return *reply.token;
}

}  // namespace

TenantScope current_tenant_scope(const Cloud& cloud) {
  // With organisations switched off, an active organisation in the account is ignored.
  if (!cloud_settings_snapshot(cloud).organizations) return Untenanted{};
  const AccountState account = account_snapshot(cloud);
  if (!account.active_org_id) return Personal{};
  return Organization{*account.active_org_id};
}

common::Result<std::string> access_token_for_tenant(const Cloud& cloud, const TenantScope& scope,
                                                    std::chrono::milliseconds window_wait) {
  if (probe_web_features(cloud)) return session_mode_token(cloud, scope);
  return window_mode_token(cloud, scope, window_wait);
}

common::Result<std::pair<std::string, TenantScope>> active_tenant_token(const Cloud& cloud,
                                                                        std::chrono::milliseconds window_wait) {
  // Returned when the scope changed during every attempt and none of them failed.
  common::AppError last = common::AppError::message(std::string(kSignInFirst));
  for (int attempt = 0; attempt < kScopeAttempts; ++attempt) {
    const TenantScope before = current_tenant_scope(cloud);
    auto token = access_token_for_tenant(cloud, before, window_wait);
    // If the account moved from A to B meanwhile, the token for A is not returned and the next
    // attempt asks for B. An error counts as final only when the scope stayed the same.
    if (current_tenant_scope(cloud) == before) {
      if (!token) return token.error();
      return std::pair{std::move(*token), before};
    }
    if (!token) last = token.error();
  }
  return last;
}

common::Result<std::string> active_access_token(const Cloud& cloud, std::chrono::milliseconds window_wait) {
  auto token = active_tenant_token(cloud, window_wait);
  if (!token) return token.error();
  return std::move(token->first);
}

common::Result<std::string> bearer_token_for_call(const Cloud& cloud, const std::optional<TenantScope>& scope) {
  // A named scope is used as given: it is not compared with the active one, and a change of
  // account causes no new attempt.
  if (scope) return access_token_for_tenant(cloud, *scope, kBackendWindowWait);
  return active_access_token(cloud, kBackendWindowWait);
}

common::Result<common::json::Value> call_cloud_function(const Cloud& cloud, const BackendCall& call) {
  auto token = bearer_token_for_call(cloud, call.scope);
  if (!token) return token.error();
  auto reply = send_backend_call(cloud, *token, call);
  if (!reply) return reply.error();
  return reply_value(*reply);
}

BackendOutcome post_cloud_function(const Cloud& cloud, const BackendCall& call) {
  auto token = bearer_token_for_call(cloud, call.scope);
  if (!token) return token.error();
  auto reply = send_backend_call(cloud, *token, call);
  if (!reply) return reply.error();
  return reply_outcome(*reply);
}

}  // namespace vantorix::cloud
