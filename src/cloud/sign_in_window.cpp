/*
 * Opens the sign-in page in its own window, builds the script that asks it for a token and takes
 * in its replies. A reply first updates the account and the tenant list, then goes to the pending
 * request if it answers the same scope. Otherwise the request stays pending and the page is asked
 * again, so a reply for one scope is not handed to a request for another.
 */
#include "cloud/sign_in_window.h"

#include "cloud/account_snapshot.h"
#include "cloud/organizations.h"
#include "cloud/save_settings.h"
#include "cloud/tenant_entries.h"
#include "common/json/json.h"
#include "context/permission_authority.h"
#include "platform/url.h"
#include "settings/tenants.h"

#include <utility>

namespace vantorix::cloud {
namespace {

namespace json = common::json;

constexpr std::string_view kWindowTitle = "Sign in to Vantorix";
constexpr double kWindowWidth = 480;
constexpr double kWindowHeight = 720;

// The scope a reply answers; none when it names an organisation id of the wrong shape.
std::optional<TenantScope> reply_scope(const TokenReply& reply) {
  // Tested first: a reply without tenants counts as untenanted even if it names an organisation.
  if (!reply.tenants) return Untenanted{};
  if (!reply.organization_id) return Personal{};
  if (!settings::is_valid_org_id(*reply.organization_id)) return std::nullopt;
  return Organization{*reply.organization_id};
}

}  // namespace

// For `org_1` with refresh the call's argument is {"org":"org_1","refresh":true}; the personal
// library sends null as `org`. The `&&` makes the script do nothing on a page that has not defined
// the function. An untenanted scope uses the fixed script, where `refresh` plays no part.
std::string request_window_token(const TenantScope& scope, bool refresh) {
  if (std::holds_alternative<Untenanted>(scope)) return std::string(kRequestTokenScript);
  std::string script = "window.__vantorixRequestToken && window.__vantorixRequestToken(";
  json::Writer writer(script, json::Style::Compact);
  writer.begin_object();
  writer.key("org");
  if (const std::string* id = scope_organization(scope)) {
    writer.string(*id);
  } else {
    writer.null();
  }
  writer.key("refresh");
  writer.boolean(refresh);
  writer.end_object();
  script += ")";
  return script;
}

common::Result<void> open_sign_in_window(const Cloud& cloud, WindowVisibility visibility) {
  CloudShell& shell = cloud.shell();
  // An existing window is reused and never reloaded here; a request for a hidden one leaves it as
  // it is, even when it is showing.
  if (shell.window_exists(kSignInWindow)) {
    if (visibility == WindowVisibility::Shown) {
      // A window that will not come forward is still the window to ask.
      (void)shell.show_window(kSignInWindow);
      (void)shell.focus_window(kSignInWindow);
    }
    return {};
  }
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  auto address = platform::parse_url(web_url + "/videos");
  if (!address) return common::AppError::message(web_url + "/videos is not a valid URL");
  OutsideWindow window;
  window.label = std::string(kSignInWindow);
  window.url = address->href();
  window.title = std::string(kWindowTitle);
  window.width = kWindowWidth;
  window.height = kWindowHeight;
  window.visible = visibility == WindowVisibility::Shown;
  window.init_script = std::string(sign_in_window_script());
  window.capability = context::sign_in_capability(web_url);
  if (auto opened = shell.open_outside_window(window); !opened) {
    return common::AppError::message("Could not open the sign-in window: " + opened.error().display());
  }
  return {};
}

void auth_token_ready(const Cloud& cloud, const TokenReply& reply, std::string_view calling_window) {
  // Replies from other windows are dropped before they can touch the account or the pending
  // request.
  if (calling_window != kSignInWindow) return;
  // Taken before the account is replaced, because hiding the window and announcing a change both
  // compare against the old state.
  const AccountState before = account_snapshot(cloud);
  const bool has_token = reply.token && !reply.token->empty();
  if (has_token) {
    AccountState account;
    account.signed_in = true;
    account.name = reply.name;
    account.email = reply.email;
    account.image_url = sanitize_avatar_url(reply.image_url);
    set_account_state(cloud, std::move(account));
  }
  // A reply without a token can still refresh the list if it brings organisations; with neither,
  // the list stays as it was.
  if (has_token || reply.organizations) rebuild_tenant_list(cloud, reply.user_id, reply.organizations);
  // The page signed in: the person no longer needs to see it.
  if (has_token && !before.signed_in) (void)cloud.shell().hide_window(kSignInWindow);
  if (account_changed(account_snapshot(cloud), before)) emit_account_changed(cloud);
  const std::optional<TenantScope> scope = reply_scope(reply);
  // The account changes above stand, but the pending request goes on waiting.
  if (!scope) return;
  auto pending = cloud.pending_window_request().lock();
  if (pending.is_poisoned() || !*pending) return;
  if ((*pending)->scope == *scope) {
    // Taken out and cleared before the reply is sent, so one request is answered once and a later
    // reply finds nothing pending.
    PendingWindowRequest request = std::move(**pending);
    pending->reset();
    request.reply.send(reply);
    return;
  }
  // The page answered another request (its own first one, without organisations): ask again for
  // the scope that is waiting.
  if (cloud.shell().window_exists(kSignInWindow)) {
    (void)cloud.shell().eval_script(kSignInWindow, request_window_token((*pending)->scope, false));
  }
}

}  // namespace vantorix::cloud
