#pragma once

#include <functional>
#include <string>
#include <variant>

namespace vantorix::cloud {

// The organisation scope of a backend access token: organisations switched off, the person's
// own space, or one organisation. Equal when of the same form and, for an organisation, with
// byte-equal ids.
struct Untenanted {
  friend bool operator==(const Untenanted&, const Untenanted&) = default;
};
struct Personal {
  friend bool operator==(const Personal&, const Personal&) = default;
};
struct Organization {
  std::string id;
  friend bool operator==(const Organization&, const Organization&) = default;
};
using TenantScope = std::variant<Untenanted, Personal, Organization>;

// The organisation to make active on a session for the scope: none for both other forms.
inline const std::string* scope_organization(const TenantScope& scope) {
  const auto* organization = std::get_if<Organization>(&scope);
  return organization ? &organization->id : nullptr;
}

struct TenantScopeHash {
  std::size_t operator()(const TenantScope& scope) const {
    const std::size_t form = scope.index();
    const std::string* id = scope_organization(scope);
    return id ? std::hash<std::string>{}(*id) ^ form : form;
  }
};

}  // namespace vantorix::cloud
