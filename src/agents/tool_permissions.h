#pragma once

#include "settings/local_mcp_tokens.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What each MCP tool needs of a token: areas at a level, read from the embedded table.
namespace vantorix::agents {

enum class Area { Editing, Export, Sharing, Library, Screenshots, Sops, Docs, Bugs };

struct Requirement {
  Area area = Area::Editing;
  // Read or Edit; None is never needed.
  settings::AreaPermission level = settings::AreaPermission::Read;

  friend bool operator==(const Requirement&, const Requirement&) = default;
};

using ToolPermissions = std::map<std::string, std::vector<Requirement>, std::less<>>;

// The table as a map from tool name to its requirements in table order. A tool whose value is
// not a non-empty array of "area:read" or "area:edit" texts is left out, and so counts as
// unknown. Text that does not read as a table gives an empty map.
// Thread-safe: pure.
ToolPermissions parse_tool_permissions(std::string_view text);

// The map of the embedded table, built on first use by one thread while others wait, then read
// without a lock. Thread-safe.
const ToolPermissions& load_tool_permissions();

// The first requirement in list order that the permissions do not meet.
std::optional<Requirement> check_requirements(const std::vector<Requirement>& requirements,
                                              const settings::Permissions& permissions);

settings::AreaPermission granted_level(const settings::Permissions& permissions, Area area);

// "Video editing", "Export and render", …
std::string_view area_title(Area area);

}  // namespace vantorix::agents
