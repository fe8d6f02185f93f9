#pragma once

#include "cloud/cloud.h"
#include "common/result.h"
#include "platform/http_client.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The web application's features probe and its session endpoints under "/api/auth".
// Thread-safe; the calls block on the network (run on the pool for blocking work).
namespace vantorix::cloud {

inline constexpr std::string_view kNotAMember = "You are no longer a member of that organization";

// Session endpoints and the organisations query give up after this long, with a network error:
// the token lock spans them, so one silent server would otherwise stop every later request.
inline constexpr std::chrono::seconds kSessionEndpointTimeout{30};

// "{webUrl without trailing /}/api/auth{path}".
std::string session_auth_url(std::string_view web_url, std::string_view path);

// A request to a session endpoint: the session as bearer token and the endpoint time-out.
platform::HttpRequest session_request(platform::HttpMethod method, std::string url, std::string_view session_token);

// Whether the web application offers its own sign-in sessions: a 2xx JSON object whose "auth" is
// "better-auth", within 8 s. Any HTTP answer is remembered for the address until it changes; no
// answer at all is not (a start without network would otherwise stay in window mode).
bool probe_web_features(const Cloud& cloud);

// Makes the organisation (none: the person's own space) active on the session.
common::Result<void> set_active_organization(platform::HttpClient& http, std::string_view web_url,
                                             std::string_view session_token,
                                             const std::optional<std::string>& organization_id);

// The web application no longer accepts the session.
struct NoSession {};
// Trades the session for a backend access token.
std::variant<std::string, NoSession, common::AppError> exchange_session_token(platform::HttpClient& http,
                                                                              std::string_view web_url,
                                                                              std::string_view session_token);

// The sentence for an unsuccessful answer of a session endpoint: the body's "message" text, else
// "Vantorix refused the sign-in ({status})".
std::string session_error_text(const platform::HttpResponse& response);

inline bool is_success_status(long status) { return status >= 200 && status <= 299; }

}  // namespace vantorix::cloud
