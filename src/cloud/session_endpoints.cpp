/*
 * Talks to the web application: probes whether it offers sign-in sessions, switches a session's
 * active organisation and trades a session for a backend token. The session calls share one
 * request builder, which sets the bearer header and the time-out, and one reader of error replies.
 * The probe is sent without a session and keeps its answer in a slot shared through Cloud, tied to
 * the address it was asked of.
 */
#include "cloud/session_endpoints.h"

#include "cloud/http_status.h"
#include "cloud/server_url.h"
#include "common/json/json.h"

namespace vantorix::cloud {
namespace {

namespace json = common::json;

constexpr std::chrono::seconds kProbeTimeout{8};
constexpr std::string_view kUnreadableToken = "Vantorix returned an unreadable token";

// Kept across a failed probe is the address alone: a network failure is not an answer.
std::optional<bool> ask_features(platform::HttpClient& http, std::string_view web_url) {
  platform::HttpRequest request;
  request.url = std::string(without_trailing_slashes(web_url)) + "/api/features";
  request.timeout = kProbeTimeout;
  auto response = http.send(request);
  if (!response) return std::nullopt;
  // A status outside 2xx is a firm no, as is a body that is not a JSON object; the caller
  // remembers both. Only a request without a response gives none.
  if (!is_success_status(response->status)) return false;
  auto body = json::parse(response->body);
  if (!body || !body->is_object()) return false;
  const json::Value* auth = body->find("auth");
  return auth && auth->is_string() && auth->as_string() == "better-auth";
}

}  // namespace

std::string session_auth_url(std::string_view web_url, std::string_view path) {
  return std::string(without_trailing_slashes(web_url)) + "/api/auth" + std::string(path);
}

platform::HttpRequest session_request(platform::HttpMethod method, std::string url, std::string_view session_token) {
  platform::HttpRequest request;
  request.method = method;
  request.url = std::move(url);
  request.headers = {{"Authorization", "Bearer " + std::string(session_token)}};
  request.timeout = kSessionEndpointTimeout;
  return request;
}

bool probe_web_features(const Cloud& cloud) {
  const std::string web_url = cloud_settings_snapshot(cloud).web_url;
  {
    // The lock ends with this block, so the request below does not hold it. Two threads may
    // therefore probe at once, and the later to finish overwrites the entry.
    auto probe = cloud.features_probe().lock();
    // An entry for another address does not match, so a changed web address is probed afresh
    // without the slot having to be emptied first.
    if (!probe.is_poisoned() && *probe && same_server_url((*probe)->web_url, web_url)) return (*probe)->session_mode;
  }
  const std::optional<bool> answer = ask_features(cloud.http(), web_url);
  // Reported as no but not stored, so the next call asks again.
  if (!answer) return false;
  auto probe = cloud.features_probe().lock();
  if (!probe.is_poisoned()) *probe = FeaturesProbe{web_url, *answer};
  return *answer;
}

common::Result<void> set_active_organization(platform::HttpClient& http, std::string_view web_url,
                                             std::string_view session_token,
                                             const std::optional<std::string>& organization_id) {
  auto request =
      session_request(platform::HttpMethod::Post, session_auth_url(web_url, "/organization/set-active"), session_token);
  // The shared builder sets only the Authorization header, so a request with a body adds its own
  // content type.
  request.headers.emplace_back("Content-Type", "application/json");
  std::string body;
  json::Writer writer(body, json::Style::Compact);
  writer.begin_object();
  writer.key("organizationId");
  if (organization_id) {
    writer.string(*organization_id);
  } else {
    // The personal space is sent as an explicit null, {"organizationId":null}, rather than by
    // leaving the key out.
    writer.null();
  }
  writer.end_object();
  request.body = std::move(body);
  auto response = http.send(request);
  if (!response) return response.error();
  if (is_success_status(response->status)) return {};
  // With an organisation named, each unsuccessful status gives this one sentence and the body is
  // not read; the server's own message is used only for the switch to the personal space.
  if (organization_id) return common::AppError::message(std::string(kNotAMember));
  return common::AppError::message(session_error_text(*response));
}

std::variant<std::string, NoSession, common::AppError> exchange_session_token(platform::HttpClient& http,
                                                                              std::string_view web_url,
                                                                              std::string_view session_token) {
  auto response =
      http.send(session_request(platform::HttpMethod::Get, session_auth_url(web_url, "/convex/token"), session_token));
  if (!response) return response.error();
  // Kept apart from the errors, so a caller can tell a session that is over from a request that
  // failed. A readable body without a non-empty token text ends the same way below, while a body
  // that is not JSON is an error.
  if (response->status == 401) return NoSession{};
  if (!is_success_status(response->status)) return common::AppError::message(session_error_text(*response));
  auto body = json::parse(response->body);
  if (!body) return common::AppError::message(std::string(kUnreadableToken));
  const json::Value* token = body->is_object() ? body->find("token") : nullptr;
  if (token && token->is_string() && !token->as_string().empty()) return token->as_string();
  return NoSession{};
}

std::string session_error_text(const platform::HttpResponse& response) {
  auto body = json::parse(response.body);
  // A body that is not JSON, is not an object or has no text under "message" falls through to the
  // sentence with the status.
  if (body && body->is_object()) {
    if (const json::Value* message = body->find("message"); message && message->is_string()) {
      return message->as_string();
    }
  }
  return "Vantorix refused the sign-in (" + status_with_reason(response.status) + ")";
}

}  // namespace vantorix::cloud
