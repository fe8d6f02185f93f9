/*
 * Makes token texts and reduces wanted permissions to the form in which they are stored.
 */
#include "agents/token_access.h"

#include "common/random_text.h"

#include <array>

namespace vantorix::agents {
namespace {

// has_edit_area sees just the areas listed here, so an area left out would not count towards edit
// access.
std::array<AreaPermission, 8> areas_of(const Permissions& p) {
  return {p.editing, p.export_, p.sharing, p.library, p.screenshots, p.sops, p.docs, p.bugs};
}

}  // namespace

std::string generate_local_mcp_token() {
  const auto first = common::random_uuid_bytes();
  const auto second = common::random_uuid_bytes();
  // Two draws of 16 bytes give 64 digits, so with the prefix the text has 68 characters.
  return std::string(kTokenTextPrefix) + common::hex_encode_lower(first.data(), first.size()) +
         common::hex_encode_lower(second.data(), second.size());
}

bool has_edit_area(const Permissions& permissions) {
  for (const AreaPermission level : areas_of(permissions)) {
    if (level == AreaPermission::Edit) return true;
  }
  return false;
}

StoredAccess normalize_token_permissions(const Permissions& wanted) {
  if (wanted == Permissions::all(AreaPermission::Edit)) return {TokenAccess::Edit, std::nullopt};
  if (wanted == Permissions::all(AreaPermission::Read)) return {TokenAccess::Read, std::nullopt};
  // Mixed levels keep the full set: sops at Edit with the rest at Read is stored as Edit plus the
  // permissions, and every area at None as Read plus the permissions.
  return {has_edit_area(wanted) ? TokenAccess::Edit : TokenAccess::Read, wanted};
}

std::string_view area_permission_text(AreaPermission level) {
  switch (level) {
    case AreaPermission::None:
      return "none";
    case AreaPermission::Read:
      return "read";
    case AreaPermission::Edit:
      return "edit";
  }
  // A value outside the three cases reads as no access.
  return "none";
}

}  // namespace vantorix::agents
