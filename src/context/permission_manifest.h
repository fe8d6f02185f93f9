#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::context {

// One permission of a manifest: the commands it allows or denies, and what it allows of its
// facility's scope (address patterns for the opener).
struct Permission {
  std::vector<std::string> commands_allowed;
  std::vector<std::string> commands_denied;
  std::vector<std::string> scope_allowed;
};

// Permissions by identifier. The application's manifest has no default set: a capability names
// each application permission it grants.
struct PermissionManifest {
  std::string facility;  // whose scope the permissions' scope lists extend ("opener"); empty: none
  std::map<std::string, Permission, std::less<>> permissions;
};

// "list_projects" → "list-projects": the form in the names of a command's permissions.
std::string permission_form(std::string_view command);
inline std::string allow_permission(std::string_view command) { return "allow-" + permission_form(command); }
inline std::string deny_permission(std::string_view command) { return "deny-" + permission_form(command); }

// Two permissions per application command: "allow-" and "deny-" with its name in that form.
PermissionManifest application_manifest(std::span<const std::string_view> commands);

// What a page may ask of the shell beyond the application's commands, as command keys.
inline constexpr std::string_view kEventsKey = "core:event|listen";
inline constexpr std::string_view kCloseWindowKey = "core:window|close";
inline constexpr std::string_view kStartDraggingKey = "core:window|start-dragging";
inline constexpr std::string_view kOpenUrlKey = "opener|open-url";
inline constexpr std::string_view kRevealItemKey = "opener|reveal-item";

// The shell's permission sets that capabilities grant.
inline constexpr std::string_view kCoreDefaults = "core:default";
inline constexpr std::string_view kCloseOwnWindow = "core:window:allow-close";
inline constexpr std::string_view kStartDragging = "core:window:allow-start-dragging";
inline constexpr std::string_view kOpenerDefaults = "opener:default";

// The shell's facilities: the core's sets and the opener's, which may open only addresses that
// match "mailto:*", "tel:*", "http://*" or "https://*" and reveal files.
std::vector<PermissionManifest> shell_manifests();

}  // namespace vantorix::context
