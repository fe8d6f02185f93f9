#pragma once

#include "settings/local_mcp_tokens.h"

#include <optional>
#include <string>
#include <string_view>

// What a local MCP access token is and may do, apart from where tokens are kept.
// Thread-safe: pure functions, except the generator, which draws from the system's random source.
namespace vantorix::agents {

using settings::AreaPermission;
using settings::Permissions;
using settings::TokenAccess;

inline constexpr std::string_view kTokenTextPrefix = "vtl_";

// "vtl_" and 64 lowercase hexadecimal digits: two random UUIDs' 16 bytes each, two digits a byte.
std::string generate_local_mcp_token();

// Whether any area is at "edit".
bool has_edit_area(const Permissions& permissions);

// How wanted permissions are stored: every area "edit" as access "edit" alone, every area "read"
// as access "read" alone, anything else as the permissions themselves beside "edit" when any area
// is "edit", else "read".
struct StoredAccess {
  TokenAccess access = TokenAccess::Read;
  std::optional<Permissions> permissions;

  friend bool operator==(const StoredAccess&, const StoredAccess&) = default;
};
StoredAccess normalize_token_permissions(const Permissions& wanted);

// "none", "read" or "edit".
std::string_view area_permission_text(AreaPermission level);

}  // namespace vantorix::agents
