#pragma once

#include "agents/mcp_outcome.h"
#include "agents/tool_permissions.h"
#include "common/json/value.h"
#include "settings/local_mcp_tokens.h"

#include <optional>
#include <string>
#include <string_view>

// The core's half of holding agents to their tokens' levels: a tool call the token may not make
// is answered here and never forwarded, `list_videos` is narrowed for tokens without screenshots,
// and a `tools/list` reply loses every tool the token may not use. The interface checks again.
// Thread-safe: pure apart from the forwarding it is given; it holds no lock while forwarding.
namespace vantorix::agents {

// Where the owner changes a token's permissions, as refusals name it.
inline constexpr std::string_view kPermissionSettingsPlace = "Vantorix Desktop → Settings → AI agents";

// "Permission denied: {what} needs {title}: {needed}, and this token has {title}: {granted}. Ask …"
std::string permission_denied_text(std::string_view what, Area area, settings::AreaPermission needed,
                                   settings::AreaPermission granted);

// The -32602 error reply to a request with `id` (null included); none when it had no id.
std::optional<common::json::Value> gate_refusal_reply(const std::optional<common::json::Value>& id,
                                                      std::string_view text);

// Whether an entry of a `tools/list` reply names a tool the table holds and the token meets.
bool tool_visible(const settings::Permissions& permissions, const common::json::Value& entry);

// Gates one message, then forwards it (narrowed) with `forward`, whose failure or absent reply
// is the outcome unchanged.
McpOutcome mcp_gate_tool_call(const common::json::Value& message, const settings::Permissions& permissions,
                              const MessageHandler& forward);

}  // namespace vantorix::agents
