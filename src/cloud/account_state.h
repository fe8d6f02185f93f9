#pragma once

#include "common/json/json.h"

#include <optional>
#include <string>
#include <vector>

namespace vantorix::cloud {

namespace json = common::json;

// One organisation of the signed-in person, as the account shows it. Its texts were checked
// when it was admitted (tenant_entries.h).
struct OrganizationEntry {
  std::string id;
  std::string name;
  std::optional<std::string> slug;
  std::string role;
  std::optional<std::string> image_url;

  friend bool operator==(const OrganizationEntry&, const OrganizationEntry&) = default;
};

constexpr auto json_record(json::Tag<OrganizationEntry>) {
  using E = OrganizationEntry;
  return json::record<E>("OrganizationEntry", json::required("id", &E::id), json::required("name", &E::name),
                         json::optional("slug", &E::slug), json::required("role", &E::role),
                         json::optional("imageUrl", &E::image_url));
}

// Who is signed in and where they work, as the interface and the tray see it. Written as the
// account payload (compact, every key present, none as null); it carries no token, session or
// user id.
struct AccountState {
  bool signed_in = false;
  std::optional<std::string> name;
  std::optional<std::string> email;
  std::optional<std::string> image_url;
  bool organizations_enabled = false;
  std::vector<OrganizationEntry> organizations;
  std::optional<std::string> active_org_id;

  // Every field compared; two none texts are equal, none and an empty text are not.
  friend bool operator==(const AccountState&, const AccountState&) = default;
};

constexpr auto json_record(json::Tag<AccountState>) {
  using A = AccountState;
  return json::record<A>("AccountState", json::required("signedIn", &A::signed_in), json::optional("name", &A::name),
                         json::optional("email", &A::email), json::optional("imageUrl", &A::image_url),
                         json::required("organizationsEnabled", &A::organizations_enabled),
                         json::required("organizations", &A::organizations),
                         json::optional("activeOrgId", &A::active_org_id));
}

// True when the records differ in any field (organisations in order).
inline bool account_changed(const AccountState& a, const AccountState& b) { return !(a == b); }

// The name of the organisation's entry (the first with that id); none for no id (the Personal
// account) or an id that no entry has.
std::optional<std::string> org_name_of(const AccountState& account, const std::optional<std::string>& org_id);
// The same for the active organisation.
std::optional<std::string> active_org_name(const AccountState& account);

}  // namespace vantorix::cloud
