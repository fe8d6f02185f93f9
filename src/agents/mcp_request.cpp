/*
 * Works out the HTTP response to one request from its head and body. announced_body_length() needs
 * the head alone, so a body can be refused before it is read; answer_request() then checks the
 * request and passes the parsed JSON to answer_messages(), which runs the handler and folds the
 * outcomes into one response. No state is kept here between calls: the token store, the place
 * callback and the handler all come from the caller.
 */
#include "agents/mcp_request.h"

#include "agents/mcp_outcome.h"
#include "common/ascii_case.h"
#include "common/json/json.h"
#include "common/loopback_names.h"
#include "common/white_space.h"

#include <optional>
#include <string>

namespace vantorix::agents {
namespace {

namespace json = common::json;

constexpr std::string_view kBearerChallenge = "Bearer realm=\"Vantorix Desktop\"";
constexpr std::string_view kInvalidTokenChallenge = "Bearer realm=\"Vantorix Desktop\", error=\"invalid_token\"";

bool names_this_endpoint(std::string_view text, std::string_view prefix, std::uint16_t port) {
  return common::names_loopback_server(common::ascii_lower(common::trim_white_space(text)), prefix, port,
                                       {"127.0.0.1", "localhost", "[::1]"});
}

std::optional<std::uint64_t> decimal_length(std::string_view text) {
  text = common::trim_white_space(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  // Catches a lone "+" as well as an empty value, which the loop below would otherwise turn into
  // 0.
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests for overflow before multiplying. With value 1844674407370955161, a digit 5 gives
    // exactly UINT64_MAX and passes, while a digit 6 lowers the limit to 1844674407370955160 and
    // is refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Where the first white-space character starts, or npos.
std::size_t first_white_space(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (common::white_space_prefix(text.substr(i)) > 0) return i;
  }
  return std::string_view::npos;
}

// "Bearer <token>" in any case of the scheme, white space of any length between.
std::optional<std::string_view> bearer_token(std::optional<std::string_view> header) {
  if (!header) return std::nullopt;
  // Trimming first leaves "Bearer " without any white space, so a scheme with no token after it
  // gives none below.
  const std::string_view value = common::trim_white_space(*header);
  const std::size_t space = first_white_space(value);
  if (space == std::string_view::npos || common::ascii_lower(value.substr(0, space)) != "bearer") return std::nullopt;
  const std::string_view token = common::trim_white_space(value.substr(space));
  // A token may hold no white space itself: "Bearer a b" gives none, not "a".
  if (token.empty() || first_white_space(token) != std::string_view::npos) return std::nullopt;
  return token;
}

bool is_json_content(std::optional<std::string_view> header) {
  if (!header) return false;
  // Parameters are cut off before comparing, so "Application/JSON; charset=utf-8" is compared as
  // "application/json". Without a ';' find() gives npos and substr() keeps the whole value.
  const std::string_view type = common::trim_white_space(header->substr(0, header->find(';')));
  return common::ascii_lower(type) == kJsonContent;
}

HttpResponse response_to(McpOutcome outcome) {
  if (auto* reply = std::get_if<json::Value>(&outcome)) return json_response(200, *reply);
  if (auto* written = std::get_if<WrittenReply>(&outcome)) {
    // The window's text becomes the body as it stands and is moved, so a large reply is neither
    // parsed nor copied here.
    return HttpResponse{200, std::string(kJsonContent), {}, std::move(written->json)};
  }
  if (auto* failure = std::get_if<McpFailure>(&outcome)) return jsonrpc_error_reply(503, kInternalError, failure->text);
  // Only NoReply is left at this point.
  return plain_response(202);
}

}  // namespace

std::variant<std::uint64_t, HttpResponse> announced_body_length(const RequestHead& head) {
  if (find_header(head.fields, "transfer-encoding")) return plain_response(411);
  const auto header = find_header(head.fields, "content-length");
  if (!header) return std::uint64_t{0};
  const auto length = decimal_length(*header);
  if (!length) return plain_response(400);
  if (*length > kMaxBodyBytes) return jsonrpc_error_reply(413, kInvalidRequest, kRequestTooLarge);
  return *length;
}

HttpResponse answer_request(const RequestHead& head, std::string_view body, std::uint16_t port, TokenStore& tokens,
                            const TakePlace& take_place, const MessageHandler& handler) {
  // The query is ignored: "/mcp?x=1" is matched as "/mcp", while "/mcp/x" gets 404.
  const std::string_view path = std::string_view(head.target).substr(0, head.target.find('?'));
  if (path != "/mcp" && path != "/mcp/") return plain_response(404);
  const auto host = find_header(head.fields, "host");
  // A missing Host is refused, but a missing Origin passes, since clients other than browsers
  // usually send none. A web page that reaches this port through its own host name sends that name
  // in Host and stops here, before its token is looked at.
  if (!host || !names_this_endpoint(*host, "", port)) return jsonrpc_error_reply(403, kInvalidRequest, kHostNotAllowed);
  if (const auto origin = find_header(head.fields, "origin");
      origin && !names_this_endpoint(*origin, "http://", port)) {
    return jsonrpc_error_reply(403, kInvalidRequest, kOriginNotAllowed);
  }
  if (head.method != "POST") return with_header(plain_response(405), "Allow", "POST");
  const auto token = bearer_token(find_header(head.fields, "authorization"));
  if (!token) {
    return with_header(jsonrpc_error_reply(401, kInvalidRequest, kMissingBearerToken), "WWW-Authenticate",
                       std::string(kBearerChallenge));
  }
  const auto permissions = tokens.check(*token);
  // The challenge for a refused token carries error="invalid_token"; the one for an absent token
  // above carries no error code.
  if (!permissions) {
    return with_header(jsonrpc_error_reply(401, kInvalidRequest, kTokenNotValid), "WWW-Authenticate",
                       std::string(kInvalidTokenChallenge));
  }
  // Asked after the token check, so requests without a valid token take no place. Nothing in this
  // function gives the place back, not even on the 415 and 400 returns below; that is left to the
  // supplier of take_place.
  if (!take_place()) return jsonrpc_error_reply(503, kInternalError, kTooManyRequests);
  if (!is_json_content(find_header(head.fields, "content-type"))) {
    return jsonrpc_error_reply(415, kInvalidRequest, kSendJson);
  }
  auto value = json::parse(body);
  if (!value) return jsonrpc_error_reply(400, kParseError, kParseErrorText);
  // A bare value such as 42 is valid JSON but neither a message nor a batch.
  if (!value->is_object() && !value->is_array())
    return jsonrpc_error_reply(400, kInvalidRequest, kInvalidJsonRpcRequest);
  return answer_messages(*value, *permissions, handler);
}

HttpResponse answer_messages(const json::Value& body, const settings::Permissions& permissions,
                             const MessageHandler& handler) {
  if (body.is_object()) return response_to(handler(body, permissions));
  json::Value replies = json::Value::array();
  for (const json::Value& element : body.as_array()) {
    if (!element.is_object()) {
      replies.push_back(jsonrpc_error_value(nullptr, kInvalidRequest, kInvalidJsonRpcRequest));
      continue;
    }
    McpOutcome outcome = handler(element, permissions);
    // One failure ends the whole batch: replies collected so far are dropped and later elements
    // are not handled, though earlier ones have already been through the handler.
    if (auto* failure = std::get_if<McpFailure>(&outcome))
      return jsonrpc_error_reply(503, kInternalError, failure->text);
    if (std::holds_alternative<NoReply>(outcome)) continue;
    // A batch's replies go out as one array, so a written one is read into it.
    auto reply = reply_value(std::move(outcome));
    if (!reply) return jsonrpc_error_reply(503, kInternalError, kUnreadableAnswer);
    replies.push_back(*std::move(reply));
  }
  // A batch of notifications alone collects no replies and gets 202 instead of an empty array.
  if (replies.as_array().empty()) return plain_response(202);
  return json_response(200, replies);
}

}  // namespace vantorix::agents
