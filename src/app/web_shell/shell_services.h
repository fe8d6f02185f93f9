#pragma once

#include "app/dispatch/command_reply.h"
#include "app/dispatch/command_request.h"
#include "app/web_shell/asset_scope.h"
#include "app/web_shell/event_hub.h"
#include "app/web_shell/shell_operations.h"
#include "app/web_shell/window_tokens.h"
#include "context/asset_table.h"
#include "context/permission_authority.h"

#include <functional>
#include <string>
#include <string_view>

namespace vantorix::app::web_shell {

// The answer of the host's control endpoint: an HTTP status and a JSON body.
struct ControlAnswer {
  unsigned status = 204;
  std::string body;
  // Run on a worker once the answer was written whole (or the peer went away), and the
  // connection closed; for an act that must not cut off its own answer, such as exit.
  std::function<void()> after_sent;
};

// What the web server serves, owned by the application for the whole run. The server reaches it
// from its workers: every member is thread-safe.
struct ShellServices {
  WindowTokens& tokens;
  EventHub& events;
  AssetScope& opened_folders;
  const context::AssetTable& assets;
  const context::PermissionAuthority& authority;
  // A call that passed the token and permission checks; it is answered through the responder
  // (with NotFoundReply for a name outside the command set). Called on a worker.
  std::function<void(CommandRequest, Responder)> call_command;
  // Whether the command takes a raw body, which may be far bigger than named arguments.
  std::function<bool(std::string_view command)> takes_raw_body;
  // A shell operation that passed its checks, performed by the host and answered through the
  // callback (204 when done). Called on a worker.
  std::function<void(ShellOperation, std::function<void(ControlAnswer)>)> shell_operation;
  // The headless host's control endpoint (act, JSON body); empty when there is none.
  std::function<void(std::string act, std::string body, std::function<void(ControlAnswer)>)> control;
  std::string control_token;
};

}  // namespace vantorix::app::web_shell
