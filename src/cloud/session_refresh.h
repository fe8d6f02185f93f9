#pragma once

#include "cloud/account_state.h"
#include "cloud/cloud.h"
#include "common/json/json.h"
#include "common/result.h"
#include "settings/sign_in_replies.h"

#include <optional>
#include <string>
#include <string_view>

// The sign-in session at the web application: the browser code traded for a session, and the
// account read back from a stored session.
// Thread-safe; the calls block on the network (run on the pool for blocking work).
namespace vantorix::cloud {

struct SessionInfo {
  std::optional<std::string> active_organization_id;
  friend bool operator==(const SessionInfo&, const SessionInfo&) = default;
};
constexpr auto json_record(json::Tag<SessionInfo>) {
  return json::record<SessionInfo>("SessionInfo",
                                   json::optional("activeOrganizationId", &SessionInfo::active_organization_id));
}

struct SessionUser {
  std::string id;
  std::optional<std::string> email;
  std::optional<std::string> name;
  std::optional<std::string> image;
  bool email_verified = false;
  friend bool operator==(const SessionUser&, const SessionUser&) = default;
};
constexpr auto json_record(json::Tag<SessionUser>) {
  using U = SessionUser;
  return json::record<U>("SessionUser", json::required("id", &U::id), json::optional("email", &U::email),
                         json::optional("name", &U::name), json::optional("image", &U::image),
                         json::defaulted("emailVerified", &U::email_verified));
}

using ExchangedReply = settings::Exchanged<SessionUser>;
using GetSessionReply = settings::GetSession<SessionInfo, SessionUser>;

// A readable get-session body: the session and its user, both present and not null.
struct ActiveSession {
  SessionInfo session;
  SessionUser user;
};
// The body JSON null (no session), or a readable session; an error for anything else.
common::Result<std::optional<ActiveSession>> read_get_session_json(std::string_view body);

// Trades the one-time code and its verifier for a session token.
common::Result<std::string> exchange_sign_in_code(platform::HttpClient& http, std::string_view web_url,
                                                  std::string_view code, std::string_view code_verifier);

// Reads the stored session's account from the web application and stores it: signed out (and the
// session forgotten) when there is none or it is refused; unchanged after a network failure, a
// server error or an unreadable reply. Returns the account snapshot; never fails.
AccountState refresh_from_session(const Cloud& cloud);

}  // namespace vantorix::cloud
