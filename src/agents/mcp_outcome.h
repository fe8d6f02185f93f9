#pragma once

#include "common/json/value.h"
#include "settings/local_mcp_tokens.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vantorix::agents {

// When the window's written reply must be read (a batch, the tool list) and is no JSON.
inline constexpr std::string_view kUnreadableAnswer = "Vantorix could not complete the request";

// What handling one MCP message in the core gave: a reply, the library window's reply as the JSON
// text it wrote (passed on unread: tool results reach megabytes, and reading and writing them
// again costs more than carrying them), no reply (a notification, or a response a client sent),
// or a failure text that the endpoint answers with 503.
struct WrittenReply {
  std::string json;
  friend bool operator==(const WrittenReply&, const WrittenReply&) = default;
};
struct NoReply {
  friend bool operator==(const NoReply&, const NoReply&) = default;
};
struct McpFailure {
  std::string text;
  friend bool operator==(const McpFailure&, const McpFailure&) = default;
};
using McpOutcome = std::variant<common::json::Value, WrittenReply, NoReply, McpFailure>;

// The reply as a tree: a written one read (none when its text is no JSON), a tree as it is.
std::optional<common::json::Value> reply_value(McpOutcome outcome);

// Handles one JSON-RPC message with the token's effective permissions. May run on several
// request threads at once and may block (the bridge waits for the interface).
using MessageHandler = std::function<McpOutcome(const common::json::Value& message, const settings::Permissions&)>;

}  // namespace vantorix::agents
