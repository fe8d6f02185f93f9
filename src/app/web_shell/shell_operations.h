#pragma once

#include "app/web_shell/asset_scope.h"
#include "common/result.h"
#include "context/permission_authority.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The shell's own operations that a page may ask for beyond commands, each as the capabilities
// grant it to the calling window: POST /_shell/<name> with the window's token and a JSON body.
namespace vantorix::app::web_shell {

inline constexpr std::string_view kShellPrefix = "/_shell/";

enum class ShellOperationKind {
  OpenUrl,        // "open-url" {"url"}: in the desktop's default application
  RevealItems,    // "reveal" {"paths":[…]}: shown in the file manager
  StartDragging,  // "start-dragging" {}: the window moves with the pointer
  CloseWindow,    // "close-window" {}: as if the user closed it
};

struct ShellOperation {
  ShellOperationKind kind = ShellOperationKind::CloseWindow;
  std::string window_label;
  std::string url;                           // OpenUrl: the parsed address, serialised
  std::vector<std::filesystem::path> items;  // RevealItems: canonical, inside the opened folders
};

// A refusal as the transport answers it: a status and the sentence.
struct ShellRefusal {
  unsigned status = 403;
  std::string text;
};

// The operation asked for, once the calling window may perform it: 404 for an unknown name,
// 400 for a malformed body, 403 when no capability grants it to the window and page, when the
// address is outside the opener's patterns, or when an item lies outside the folders opened to
// the web views.
common::Result<ShellOperation, ShellRefusal> check_shell_operation(std::string_view name, std::string_view body,
                                                                   std::string window_label,
                                                                   const context::PageOrigin& page,
                                                                   const context::PermissionAuthority& authority,
                                                                   const AssetScope& opened_folders);

}  // namespace vantorix::app::web_shell
