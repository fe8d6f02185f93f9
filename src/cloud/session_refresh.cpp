/*
 * Trades a browser sign-in code for a session token, and rebuilds the shared account state from
 * the stored session. The refresh asks the web application whose session it is, then writes the
 * active organisation, the account and the organisation list, in that order. A session that is
 * missing or refused signs the account out, while a failed or unreadable answer leaves the account
 * as it was. Each path ends by reading the shared state back, so the caller gets what is stored at
 * that moment.
 */
#include "cloud/session_refresh.h"

#include "cloud/account_snapshot.h"
#include "cloud/organizations.h"
#include "cloud/session_endpoints.h"
#include "cloud/session_store.h"
#include "cloud/tenant_entries.h"

namespace vantorix::cloud {
namespace {

constexpr std::string_view kUnreadableSignIn = "Vantorix returned an unreadable sign-in";
constexpr std::string_view kEmptySignIn = "Vantorix returned an empty sign-in";
constexpr std::string_view kUnreadableSession = "Vantorix returned an unreadable session";

}  // namespace

common::Result<std::optional<ActiveSession>> read_get_session_json(std::string_view body) {
  auto parsed = json::parse(body);
  if (!parsed) return common::AppError::message(std::string(kUnreadableSession));
  // Success with nothing inside: callers check first for an error, then for an absent session.
  if (parsed->is_null()) return std::optional<ActiveSession>();
  auto reply = json::from_value<GetSessionReply>(*parsed);
  // The record lets either member be null; a session without its session or user is no answer.
  if (!reply || !reply->session || !reply->user) return common::AppError::message(std::string(kUnreadableSession));
  return std::optional<ActiveSession>(ActiveSession{std::move(*reply->session), std::move(*reply->user)});
}

common::Result<std::string> exchange_sign_in_code(platform::HttpClient& http, std::string_view web_url,
                                                  std::string_view code, std::string_view code_verifier) {
  platform::HttpRequest request;
  request.method = platform::HttpMethod::Post;
  request.url = session_auth_url(web_url, "/desktop/exchange");
  request.headers = {{"Content-Type", "application/json"}};
  request.timeout = kSessionEndpointTimeout;
  // The writer appends straight into the request's body, so the object must be ended before the
  // request is sent.
  json::Writer writer(request.body, json::Style::Compact);
  writer.begin_object();
  writer.key("code");
  writer.string(code);
  writer.key("codeVerifier");
  writer.string(code_verifier);
  writer.end_object();
  auto response = http.send(request);
  if (!response) return response.error();
  if (!is_success_status(response->status)) return common::AppError::message(session_error_text(*response));
  auto exchanged = json::from_text<ExchangedReply>(response->body);
  if (!exchanged) return common::AppError::message(std::string(kUnreadableSignIn));
  if (exchanged->token.empty()) return common::AppError::message(std::string(kEmptySignIn));
  return std::move(exchanged->token);
}

AccountState refresh_from_session(const Cloud& cloud) {
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  const std::optional<std::string> session = load_session_keychain(cloud, web_url);
  if (!session) {
    set_account_state(cloud, AccountState{});
    return account_snapshot(cloud);
  }
  auto response = cloud.http().send(
      session_request(platform::HttpMethod::Get, session_auth_url(web_url, "/get-session"), *session));
  // No answer or a server's fault says nothing about the session: the account stays.
  if (!response) return account_snapshot(cloud);
  // Removing the session also resets the account, so the snapshot taken next is already signed
  // out.
  if (response->status == 401) {
    remove_session_keychain(cloud);
    return account_snapshot(cloud);
  }
  // A 500 or a 404, for example, keeps both the stored session and the account.
  if (!is_success_status(response->status)) return account_snapshot(cloud);
  auto read = read_get_session_json(response->body);
  if (!read) return account_snapshot(cloud);
  // A successful reply of JSON null means the web application knows no such session, so it is
  // handled like a 401.
  if (!*read) {
    remove_session_keychain(cloud);
    return account_snapshot(cloud);
  }
  // Refers into the parsed reply, which must stay alive and unmoved until the last use of the
  // user's id below.
  const ActiveSession& active = **read;
  set_session_active_org(cloud, active.session.active_organization_id);
  AccountState account;
  account.signed_in = true;
  // An empty name is treated as absent and not copied.
  if (active.user.name && !active.user.name->empty()) account.name = active.user.name;
  account.email = active.user.email;
  account.image_url = sanitize_avatar_url(active.user.image);
  set_account_state(cloud, std::move(account));
  // The organisations are fetched while the arguments are evaluated, before the rebuild takes the
  // tenant list's lock, so that lock is not held across the network. A failed fetch still passes
  // the user id on, which clears another person's list.
  rebuild_tenant_list(cloud, active.user.id, fetch_my_organizations(cloud, *session));
  // The settings are read again because they may have changed during the network calls. With
  // organisations switched off, a session still active in one is moved to the personal space; the
  // local record is cleared only after the web application agrees, so a refusal leaves the two in
  // step.
  if (!cloud_settings_snapshot(cloud).organizations && session_active_org_snapshot(cloud)) {
    if (set_active_organization(cloud.http(), web_url, *session, std::nullopt)) {
      set_session_active_org(cloud, std::nullopt);
    }
  }
  return account_snapshot(cloud);
}

}  // namespace vantorix::cloud
