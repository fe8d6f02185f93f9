#include "app/commands/local_mcp_commands.h"

#include "agents/local_mcp_state.h"
#include "app/dispatch/command_binding.h"
#include "app/dispatch/command_errors.h"
#include "app/dispatch/request_helpers.h"
#include "common/json/json.h"
#include "common/white_space.h"
#include "library/export/raw_body_request.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using agents::LocalMcpState;

constexpr std::string_view kCreateToken = "create_local_mcp_token";
constexpr std::string_view kAccessKey = "access";
constexpr std::string_view kRespond = "local_mcp_respond";
constexpr std::string_view kResponseKey = "response";
constexpr std::string_view kRequestIdHeader = "x-request-id";
constexpr std::string_view kExpectedAnswerBytes = "Expected the answer as bytes";

settings::LocalMcpStatus local_mcp_status(LocalMcpState& state) { return state.status(); }

auto save_local_mcp_settings(LocalMcpState& state, settings::LocalMcpSettings settings) {
  return state.save_settings(settings);
}

// `access` is text in the interface's contract; it is read as the token access it names here, so
// that another word is refused as any undecodable argument is.
common::Result<settings::NewTokenReply> create_local_mcp_token(LocalMcpState& state, std::string name,
                                                               std::optional<std::string> access,
                                                               std::optional<settings::Permissions> permissions) {
  std::optional<settings::TokenAccess> wanted;
  if (access) {
    auto read = json::from_value<settings::TokenAccess>(json::Value(*access));
    if (!read) {
      return common::AppError::message(command_errors::invalid_args(kAccessKey, kCreateToken, read.error().message()));
    }
    wanted = *read;
  }
  return state.create_token(name, wanted, permissions);
}

auto rotate_local_mcp_token(LocalMcpState& state, std::string id) { return state.rotate_token(id); }

auto set_local_mcp_token_permissions(LocalMcpState& state, std::string id, settings::Permissions permissions) {
  return state.set_token_permissions(id, permissions);
}

auto revoke_local_mcp_token(LocalMcpState& state, std::string id) { return state.revoke_token(id); }

void local_mcp_host_ready(LocalMcpState& state) { state.bridge().set_host_ready(); }

// The answer travels as the raw body (its JSON text) with the request id in a header: a page sends
// a large body as a Blob far faster than the same text as a JSON argument, and the text goes on to
// the agent as it was written, unread. An empty body or JSON null is no reply: the agent then gets
// 202. Anything else must be a reply object or a list of them.
common::Result<void> local_mcp_respond(LocalMcpState& state, CommandRequest& request) {
  auto* body = std::get_if<RawBytes>(&request.payload);
  if (body == nullptr) {
    return common::AppError::message(std::string(kExpectedAnswerBytes));
  }
  auto id_text = required_header(request.headers, kRequestIdHeader);
  if (!id_text) return id_text.error();
  const auto request_id = library::parse_unsigned_header(*id_text);
  if (!request_id) {
    return common::AppError::message(
        command_errors::invalid_args(kRequestIdHeader, kRespond, "expected an unsigned 64-bit number"));
  }
  const std::string_view text = common::trim_white_space(body->bytes);
  if (text.empty() || text == "null") {
    state.bridge().respond(*request_id, std::nullopt);
    return {};
  }
  if (!text.starts_with('{') && !text.starts_with('[')) {
    return common::AppError::message(
        command_errors::invalid_args(kResponseKey, kRespond, "expected a JSON-RPC reply or a list of them"));
  }
  state.bridge().respond(*request_id, agents::WrittenReply{std::move(body->bytes)});
  return {};
}

}  // namespace

std::vector<CommandSpec> local_mcp_commands() {
  constexpr auto local_mcp = state<LocalMcpState>("LocalMcpState");
  const auto id = arg<std::string>("id");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("local_mcp_status", &local_mcp_status, local_mcp));
  rows.push_back(in_place("save_local_mcp_settings", &save_local_mcp_settings, local_mcp,
                          arg<settings::LocalMcpSettings>("settings")));
  rows.push_back(in_place(kCreateToken, &create_local_mcp_token, local_mcp, arg<std::string>("name"),
                          optional_arg<std::string>(kAccessKey), optional_arg<settings::Permissions>("permissions")));
  rows.push_back(in_place("rotate_local_mcp_token", &rotate_local_mcp_token, local_mcp, id));
  rows.push_back(in_place("set_local_mcp_token_permissions", &set_local_mcp_token_permissions, local_mcp, id,
                          arg<settings::Permissions>("permissions")));
  rows.push_back(in_place("revoke_local_mcp_token", &revoke_local_mcp_token, local_mcp, id));
  rows.push_back(in_place("local_mcp_host_ready", &local_mcp_host_ready, local_mcp));
  rows.push_back(in_place(kRespond, &local_mcp_respond, local_mcp, raw_request).reads_headers({kRequestIdHeader}));
  return rows;
}

}  // namespace vantorix::app::commands
