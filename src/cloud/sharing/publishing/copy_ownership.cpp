/*
 * Compares an item's recorded organisation with a scope's, and words the refusal for a mismatch.
 */
#include "cloud/sharing/publishing/copy_ownership.h"

namespace vantorix::cloud {

bool belongs_to_scope(const std::optional<std::string>& org_id, const TenantScope& scope) {
  const std::string* organization = scope_organization(scope);
  // An organisation on one side only is a mismatch, so a personal item never matches an
  // organisation's scope.
  return org_id ? organization != nullptr && *organization == *org_id : organization == nullptr;
}

std::string tenant_mismatch_message(std::string_view item, const std::optional<std::string>& org_name) {
  return "This " + std::string(item) + " was uploaded to " +
         (org_name ? *org_name : std::string(kPersonalAccountName)) + ". Switch to it to update it.";
}

}  // namespace vantorix::cloud
