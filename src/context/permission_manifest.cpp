/*
 * Builds the permission tables that capabilities refer to by identifier. Application commands each
 * get an allowing and a denying entry, while the shell's sets are fixed here. Identifiers name
 * permissions, whereas the lists inside them hold the command keys that are checked.
 */
#include "context/permission_manifest.h"

namespace vantorix::context {

std::string permission_form(std::string_view command) {
  std::string form(command);
  for (char& c : form) {
    if (c == '_') c = '-';
  }
  return form;
}

PermissionManifest application_manifest(std::span<const std::string_view> commands) {
  PermissionManifest manifest;
  for (std::string_view command : commands) {
    // The command keeps its underscores: "allow-list-projects" allows the key "list_projects".
    manifest.permissions[allow_permission(command)] = Permission{{std::string(command)}, {}, {}};
    manifest.permissions[deny_permission(command)] = Permission{{}, {std::string(command)}, {}};
  }
  return manifest;
}

std::vector<PermissionManifest> shell_manifests() {
  PermissionManifest core;
  core.permissions[std::string(kCoreDefaults)] = Permission{{std::string(kEventsKey)}, {}, {}};
  core.permissions[std::string(kCloseOwnWindow)] = Permission{{std::string(kCloseWindowKey)}, {}, {}};
  core.permissions[std::string(kStartDragging)] = Permission{{std::string(kStartDraggingKey)}, {}, {}};
  PermissionManifest opener;
  // Only a named facility has its scope lists collected, so the core manifest leaves this empty.
  opener.facility = "opener";
  opener.permissions[std::string(kOpenerDefaults)] = Permission{
      {std::string(kOpenUrlKey), std::string(kRevealItemKey)}, {}, {"mailto:*", "tel:*", "http://*", "https://*"}};
  return {std::move(core), std::move(opener)};
}

}  // namespace vantorix::context
