#pragma once

#include "common/json/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The responses of the local MCP endpoint: every one closes its connection and is never cached.
namespace vantorix::agents {

inline constexpr std::string_view kPlainText = "text/plain";
inline constexpr std::string_view kJsonContent = "application/json";

struct HttpResponse {
  std::uint16_t status = 200;
  std::string content_type{kPlainText};
  std::vector<std::pair<std::string, std::string>> extra_headers;
  std::string body;

  friend bool operator==(const HttpResponse&, const HttpResponse&) = default;
};

// JSON-RPC error codes the endpoint and its gate answer with.
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;

// A status with an empty plain body.
HttpResponse plain_response(std::uint16_t status);
// The value as compact JSON (object keys in ascending byte order, as the JSON value keeps them).
HttpResponse json_response(std::uint16_t status, const common::json::Value& value);
// {"error":{"code":…,"message":…},"id":null,"jsonrpc":"2.0"}: the endpoint's own refusals never
// name the request they refuse.
HttpResponse jsonrpc_error_reply(std::uint16_t status, int code, std::string_view message);
// The same error object as a value, with the given id (gate refusals and batch elements).
common::json::Value jsonrpc_error_value(common::json::Value id, int code, std::string_view message);
HttpResponse with_header(HttpResponse response, std::string name, std::string value);

// "OK", "Accepted", … for the statuses the endpoint sends; "Error" for any other.
std::string_view reason_phrase(std::uint16_t status);

// The status line and header lines, each ended by CR LF, and the blank line that ends them.
std::string response_head(const HttpResponse& response);

}  // namespace vantorix::agents
