/*
 * Stands between a parsed message and the function that forwards it, and applies one token's
 * levels. A tools/call is looked up in the tool table and either answered here with a refusal or
 * passed on, in one case with its arguments changed; a tools/list is forwarded as it came and its
 * reply is filtered on the way back. Both paths use the same table and check_requirements(), so a
 * named tool that the list hides is also refused when called. Other messages pass through
 * unchanged.
 */
#include "agents/permission_gate.h"

#include "agents/http_response.h"
#include "agents/mcp_outcome.h"

#include <utility>

namespace vantorix::agents {
namespace {

namespace json = common::json;
using settings::AreaPermission;

constexpr std::string_view kListVideos = "list_videos";

std::string_view level_name(AreaPermission level) {
  switch (level) {
    case AreaPermission::None:
      return "None";
    case AreaPermission::Read:
      return "Read";
    case AreaPermission::Edit:
      return "Edit";
  }
  // Reached only by a value outside the cases above. Leaving out a default case lets compilers
  // warn when a new level has no name here.
  return "None";
}

bool has_method(const json::Value& message, std::string_view method) {
  if (!message.is_object()) return false;
  const json::Value* value = message.find("method");
  return value != nullptr && value->is_string() && value->as_string() == method;
}

std::string unknown_tool_text(std::string_view name) {
  return "Unknown tool: " + std::string(name.empty() ? std::string_view("(none)") : name);
}

// The refusal of a tool call, or none with the message to forward (narrowed where the rule says).
std::optional<std::string> refuse_or_narrow(json::Value& message, const settings::Permissions& permissions) {
  json::Value* params = message.find("params");
  const json::Value* name_value = params != nullptr ? params->find("name") : nullptr;
  // A missing name, or one that is not a string, becomes empty, which unknown_tool_text() shows as
  // "(none)".
  const std::string name = name_value != nullptr && name_value->is_string() ? name_value->as_string() : std::string();
  const ToolPermissions& table = load_tool_permissions();
  const auto tool = table.find(name);
  if (tool == table.end()) return unknown_tool_text(name);
  if (auto unmet = check_requirements(tool->second, permissions)) {
    return permission_denied_text(name, unmet->area, unmet->level, granted_level(permissions, unmet->area));
  }
  if (name != kListVideos || permissions.screenshots != AreaPermission::None) return std::nullopt;
  // params cannot be null here: the name equals "list_videos", so it was read from params.
  json::Value* arguments = params->find("arguments");
  json::Value* type = arguments != nullptr ? arguments->find("type") : nullptr;
  if (type == nullptr || !type->is_string()) return std::nullopt;
  // Without screenshots, "all" shrinks to "videos", the part the token may still see. For "images"
  // nothing would be left, so that call is refused below.
  if (type->as_string() == "all") *type = json::Value("videos");
  if (type->is_string() && type->as_string() == "images") {
    return permission_denied_text("list_videos with type images", Area::Screenshots, AreaPermission::Read,
                                  AreaPermission::None);
  }
  return std::nullopt;
}

void keep_visible_tools(json::Value& reply, const settings::Permissions& permissions) {
  json::Value* result = reply.find("result");
  json::Value* tools = result != nullptr ? result->find("tools") : nullptr;
  // A reply without a result.tools array, such as an error reply, stays as it is.
  if (tools == nullptr || !tools->is_array()) return;
  std::erase_if(tools->as_array(), [&](const json::Value& entry) { return !tool_visible(permissions, entry); });
}

}  // namespace

std::string permission_denied_text(std::string_view what, Area area, AreaPermission needed, AreaPermission granted) {
  const std::string title(area_title(area));
  return "Permission denied: " + std::string(what) + " needs " + title + ": " + std::string(level_name(needed)) +
         ", and this token has " + title + ": " + std::string(level_name(granted)) +
         ". Ask the owner to change this token's permissions in " + std::string(kPermissionSettingsPlace) + ".";
}

std::optional<json::Value> gate_refusal_reply(const std::optional<json::Value>& id, std::string_view text) {
  // In JSON-RPC a message without an id is a notification and gets no answer; an id of null still
  // counts as an id here.
  if (!id) return std::nullopt;
  return jsonrpc_error_value(*id, kInvalidParams, text);
}

// Hides whatever it cannot vouch for: an entry without a string name, or a tool missing from the
// table. A tool newly offered by the window therefore stays out of the list until the table has
// it.
bool tool_visible(const settings::Permissions& permissions, const json::Value& entry) {
  const json::Value* name = entry.is_object() ? entry.find("name") : nullptr;
  if (name == nullptr || !name->is_string()) return false;
  const ToolPermissions& table = load_tool_permissions();
  const auto tool = table.find(name->as_string());
  return tool != table.end() && !check_requirements(tool->second, permissions);
}

McpOutcome mcp_gate_tool_call(const json::Value& message, const settings::Permissions& permissions,
                              const MessageHandler& forward) {
  // Narrowing edits this copy; the method tests and the id are read from the caller's message.
  json::Value forwarded = message;
  if (has_method(message, "tools/call")) {
    if (auto refusal = refuse_or_narrow(forwarded, permissions)) {
      const json::Value* id = message.find("id");
      auto reply = gate_refusal_reply(id != nullptr ? std::optional<json::Value>(*id) : std::nullopt, *refusal);
      // A refused notification is neither forwarded nor answered.
      if (!reply) return NoReply{};
      return std::move(*reply);
    }
  }
  McpOutcome outcome = forward(forwarded, permissions);
  if (!has_method(message, "tools/list") || std::holds_alternative<NoReply>(outcome) ||
      std::holds_alternative<McpFailure>(outcome)) {
    return outcome;
  }
  // The list is read to leave out the tools the token may not see.
  auto reply = reply_value(std::move(outcome));
  // A list that cannot be read cannot be filtered, so it becomes a failure and is not passed on as
  // it came.
  if (!reply) return McpFailure{std::string(kUnreadableAnswer)};
  keep_visible_tools(*reply, permissions);
  return *std::move(reply);
}

}  // namespace vantorix::agents
