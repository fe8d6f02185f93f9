#pragma once

#include "agents/http_response.h"
#include "agents/mcp_outcome.h"
#include "agents/request_head.h"
#include "agents/token_store.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <variant>

// The endpoint's checks of one request, in their fixed order, apart from the socket: the first
// that fails decides the response. Thread-safe: many request threads run them at once.
namespace vantorix::agents {

inline constexpr std::uint64_t kMaxBodyBytes = 1'000'000;

inline constexpr std::string_view kHostNotAllowed = "Host not allowed";
inline constexpr std::string_view kOriginNotAllowed = "Origin not allowed";
inline constexpr std::string_view kRequestTooLarge = "Request too large";
inline constexpr std::string_view kMissingBearerToken =
    "Missing bearer token. Create one in Vantorix under Settings → AI agents and send it as Authorization: Bearer "
    "<token>.";
inline constexpr std::string_view kTokenNotValid =
    "This token is not valid. It may have been revoked or rotated in Vantorix Settings → AI agents.";
inline constexpr std::string_view kSendJson = "Send Content-Type: application/json";
inline constexpr std::string_view kParseErrorText = "Parse error";
inline constexpr std::string_view kInvalidJsonRpcRequest = "Invalid JSON-RPC request";
inline constexpr std::string_view kTooManyRequests = "Too many requests at once";

// Before the body is read: a Transfer-Encoding (411), then the first Content-Length (400 when it
// is not an unsigned decimal number, with an optional "+", that fits in 64 bits; 413 above
// 1,000,000). The body's length (0 without the header), or the response.
std::variant<std::uint64_t, HttpResponse> announced_body_length(const RequestHead& head);

// Asked once a request's token has passed: whether the request may take one of the endpoint's
// places of requests in flight. No place: the request is answered 503 "Too many requests at once".
using TakePlace = std::function<bool()>;

// Once the body is there: the target, Host and Origin against the listener's `port`, the method,
// the bearer token against `tokens` (its use recorded), a place through `take_place`, the content
// type, then the body's JSON, one message or a batch, through `handler`.
HttpResponse answer_request(const RequestHead& head, std::string_view body, std::uint16_t port, TokenStore& tokens,
                            const TakePlace& take_place, const MessageHandler& handler);

// The response to a message or batch the checks accepted. A batch's elements go through the
// handler one after another; one that is not an object is answered as an invalid request without
// reaching it, so that nothing nested in a batch passes the gate unchecked.
HttpResponse answer_messages(const common::json::Value& body, const settings::Permissions& permissions,
                             const MessageHandler& handler);

}  // namespace vantorix::agents
