/*
 * Gives callers that must look inside an outcome its reply as a JSON tree; an outcome of NoReply
 * or McpFailure gives none.
 */
#include "agents/mcp_outcome.h"

#include "common/json/json.h"

#include <utility>

namespace vantorix::agents {

std::optional<common::json::Value> reply_value(McpOutcome outcome) {
  if (auto* reply = std::get_if<common::json::Value>(&outcome)) return std::move(*reply);
  if (const auto* written = std::get_if<WrittenReply>(&outcome)) {
    auto read = common::json::parse(written->json);
    if (read) return *std::move(read);
  }
  return std::nullopt;
}

}  // namespace vantorix::agents
