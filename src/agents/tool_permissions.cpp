/*
 * Turns the JSON table of tool requirements into a map and checks a token's permissions against
 * one tool's list. Text flows from parse_tool_permissions through parse_requirements to
 * parse_requirement, and a failure at the lower two levels drops the whole tool.
 * load_tool_permissions does this once for the embedded text. check_requirements then compares
 * each entry with the level granted_level reads from the permissions, and area_title supplies the
 * wording for an area.
 */
#include "agents/tool_permissions.h"

#include "agents/tool_permissions_text.h"
#include "common/json/json.h"

#include <array>
#include <utility>

namespace vantorix::agents {
namespace {

namespace json = common::json;
using settings::AreaPermission;

struct AreaName {
  Area area;
  std::string_view name;
  std::string_view title;
};

// An area is known to the parser only through its row here: without one, a tool that names the
// area is left out of the map. A new area also needs its case in granted_level.
constexpr std::array<AreaName, 8> kAreas = {{
    {Area::Editing, "editing", "Video editing"},
    {Area::Export, "export", "Export and render"},
    {Area::Sharing, "sharing", "Sharing and publishing"},
    {Area::Library, "library", "Library"},
    {Area::Screenshots, "screenshots", "Screenshots"},
    {Area::Sops, "sops", "Guides (SOPs)"},
    {Area::Docs, "docs", "Documentation articles"},
    {Area::Bugs, "bugs", "Bug reports"},
}};

// "library:read" → {Library, Read}.
std::optional<Requirement> parse_requirement(std::string_view text) {
  // The split is at the first colon and nothing is trimmed: "library:read" gives "library" and
  // "read", while "library:read:x" gives the level "read:x" and is refused.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view area = text.substr(0, colon);
  const std::string_view level = text.substr(colon + 1);
  std::optional<AreaPermission> needed;
  if (level == "read") needed = AreaPermission::Read;
  if (level == "edit") needed = AreaPermission::Edit;
  if (!needed) return std::nullopt;
  for (const AreaName& known : kAreas) {
    if (known.name == area) return Requirement{known.area, *needed};
  }
  return std::nullopt;
}

std::optional<std::vector<Requirement>> parse_requirements(const json::Value& value) {
  if (!value.is_array() || value.as_array().empty()) return std::nullopt;
  std::vector<Requirement> requirements;
  for (const json::Value& element : value.as_array()) {
    const std::string* text = element.string_if();
    if (text == nullptr) return std::nullopt;
    auto requirement = parse_requirement(*text);
    // One unreadable element refuses the whole list. Skipping it would leave the tool in the map
    // with fewer requirements than its table entry states.
    if (!requirement) return std::nullopt;
    requirements.push_back(*requirement);
  }
  return requirements;
}

}  // namespace

ToolPermissions parse_tool_permissions(std::string_view text) {
  ToolPermissions map;
  auto table = json::parse(text);
  if (!table) return map;
  const json::Value* tools = table->find("tools");
  if (tools == nullptr || !tools->is_object()) return map;
  for (const json::Member& tool : tools->members()) {
    // emplace keeps the entry already there, so a repeated key cannot replace the first one.
    if (auto requirements = parse_requirements(tool.value)) map.emplace(tool.key, std::move(*requirements));
  }
  return map;
}

const ToolPermissions& load_tool_permissions() {
  // A function-local static: C++ guarantees exactly one thread builds it while the others wait.
  static const ToolPermissions map = parse_tool_permissions(tool_permissions_text());
  return map;
}

AreaPermission granted_level(const settings::Permissions& p, Area area) {
  switch (area) {
    case Area::Editing:
      return p.editing;
    case Area::Export:
      return p.export_;
    case Area::Sharing:
      return p.sharing;
    case Area::Library:
      return p.library;
    case Area::Screenshots:
      return p.screenshots;
    case Area::Sops:
      return p.sops;
    case Area::Docs:
      return p.docs;
    case Area::Bugs:
      return p.bugs;
  }
  // Reached only by a value outside the enumerators; None then meets neither Read nor Edit.
  return AreaPermission::None;
}

std::optional<Requirement> check_requirements(const std::vector<Requirement>& requirements,
                                              const settings::Permissions& permissions) {
  for (const Requirement& requirement : requirements) {
    // Needs AreaPermission declared from weakest to strongest, so that an Edit grant also meets
    // Read. An empty list passes, though the parser never stores one.
    if (granted_level(permissions, requirement.area) < requirement.level) return requirement;
  }
  return std::nullopt;
}

std::string_view area_title(Area area) {
  for (const AreaName& known : kAreas) {
    if (known.area == area) return known.title;
  }
  return {};
}

}  // namespace vantorix::agents
