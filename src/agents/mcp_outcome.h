#pragma once

#include "common/json/value.h"
#include "settings/local_mcp_tokens.h"

#include <functional>
#include <string>
#include <variant>

namespace vantorix::agents {

// What handling one MCP message in the core gave: a reply, no reply (a notification, or a
// response a client sent), or a failure text that the endpoint answers with 503.
struct NoReply {
  friend bool operator==(const NoReply&, const NoReply&) = default;
};
struct McpFailure {
  std::string text;
  friend bool operator==(const McpFailure&, const McpFailure&) = default;
};
using McpOutcome = std::variant<common::json::Value, NoReply, McpFailure>;

// Handles one JSON-RPC message with the token's effective permissions. May run on several
// request threads at once and may block (the bridge waits for the interface).
using MessageHandler = std::function<McpOutcome(const common::json::Value& message, const settings::Permissions&)>;

}  // namespace vantorix::agents
