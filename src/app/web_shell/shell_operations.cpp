/*
 * Decides whether a window may perform one of the shell's operations, and turns its JSON body into
 * a checked ShellOperation. The name is looked up first, then the window's permission, and only
 * then is the body parsed, so a window without the grant gets 403 whatever it sent. The first
 * check that fails ends the call with its status and sentence. Nothing is performed here: the
 * result only carries the values that passed.
 */
#include "app/web_shell/shell_operations.h"

#include "common/json/json.h"
#include "platform/url.h"

#include <array>
#include <utility>

namespace vantorix::app::web_shell {
namespace {

namespace json = common::json;
using Refused = ShellRefusal;

struct OperationName {
  std::string_view name;
  ShellOperationKind kind;
  std::string_view key;  // the permission key of permission_manifest.h
};
// A kind whose body has arguments also needs its own branch in check_shell_operation, or they are
// dropped unread.
constexpr std::array<OperationName, 4> kOperations{{
    {"open-url", ShellOperationKind::OpenUrl, context::kOpenUrlKey},
    {"reveal", ShellOperationKind::RevealItems, context::kRevealItemKey},
    {"start-dragging", ShellOperationKind::StartDragging, context::kStartDraggingKey},
    {"close-window", ShellOperationKind::CloseWindow, context::kCloseWindowKey},
}};

// An address must match this scope's patterns as well as the window holding the "open-url" key.
constexpr std::string_view kOpenerScope = "opener";

Refused refused(unsigned status, std::string text) { return {status, std::move(text)}; }

}  // namespace

common::Result<ShellOperation, ShellRefusal> check_shell_operation(std::string_view name, std::string_view body,
                                                                   std::string window_label,
                                                                   const context::PageOrigin& page,
                                                                   const context::PermissionAuthority& authority,
                                                                   const AssetScope& opened_folders) {
  const OperationName* found = nullptr;
  for (const auto& operation : kOperations) {
    if (operation.name == name) found = &operation;
  }
  if (found == nullptr) return refused(404, "shell operation " + std::string(name) + " not found");
  if (!authority.allows(window_label, page, found->key)) {
    return refused(403, "shell operation " + std::string(name) + " not allowed for window " + window_label);
  }
  // An empty body counts as {}: "close-window" passes without one, while "open-url" then fails
  // with 400 for the missing url.
  auto arguments = json::parse(body.empty() ? std::string_view("{}") : body);
  if (!arguments || !arguments->is_object()) return refused(400, "The body must be a JSON object");

  // The label is moved away here, so every check that reads window_label has to stay above.
  ShellOperation operation{found->kind, std::move(window_label), {}, {}};
  if (found->kind == ShellOperationKind::OpenUrl) {
    const json::Value* url = arguments->find("url");
    if (url == nullptr || !url->is_string()) return refused(400, "url must be a text");
    // The patterns are matched against the parsed address, so that no spelling the parser reads
    // otherwise (tabs, a scheme in capitals, spaces in front) can slip past them.
    auto parsed = platform::parse_url(url->as_string());
    if (!parsed || !authority.scope_allows(kOpenerScope, parsed->href())) {
      return refused(403, "That address may not be opened");
    }
    // Keeps the form that was matched, not the page's spelling, so the address handed on is the
    // one checked.
    operation.url = parsed->href();
  }
  if (found->kind == ShellOperationKind::RevealItems) {
    const json::Value* paths = arguments->find("paths");
    if (paths == nullptr || !paths->is_array()) return refused(400, "paths must be an array of texts");
    // One bad path refuses the whole request: if the second of three does not resolve, the first
    // is dropped too. An empty array passes with no items.
    for (const auto& path : paths->as_array()) {
      if (!path.is_string()) return refused(400, "paths must be an array of texts");
      auto resolved = opened_folders.resolve(path.as_string());
      if (!resolved) return refused(403, resolved.error().display());
      operation.items.push_back(std::move(*resolved));
    }
  }
  return operation;
}

}  // namespace vantorix::app::web_shell
