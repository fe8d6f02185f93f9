#pragma once

#include "cloud/tenant_scope.h"

#include <optional>
#include <string>
#include <string_view>

// Which organisation a cloud item that this computer made belongs to, as its local record keeps
// it (`orgId`, none for the personal library), and the sentence that refuses to work on an item
// of another one. Thread-safe: pure functions.
namespace vantorix::cloud {

inline constexpr std::string_view kPersonalAccountName = "your Personal account";

// Whether the item lives in the scope's organisation: the same id, or none on both sides.
bool belongs_to_scope(const std::optional<std::string>& org_id, const TenantScope& scope);

// "This {item} was uploaded to {organisation}. Switch to it to update it.", the organisation
// being its recorded name, or "your Personal account" when none is recorded.
std::string tenant_mismatch_message(std::string_view item, const std::optional<std::string>& org_name);

}  // namespace vantorix::cloud
