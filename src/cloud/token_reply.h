/*
 * Defines what the sign-in page reports, as plain records with their JSON descriptions. The values
 * are unchecked here and keep the reported text. The JSON names, such as "imageUrl" for
 * `image_url`, must match the keys that the page script sends.
 */
#pragma once

#include "common/json/json.h"

#include <optional>
#include <string>
#include <vector>

namespace vantorix::cloud {

namespace json = common::json;

// One organisation as a source reports it, before any check (tenant_entries.h admits it).
struct RawOrganization {
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<std::string> slug;
  std::optional<std::string> role;
  std::optional<std::string> image_url;

  friend bool operator==(const RawOrganization&, const RawOrganization&) = default;
};

constexpr auto json_record(json::Tag<RawOrganization>) {
  using R = RawOrganization;
  return json::record<R>("RawOrganization", json::optional("id", &R::id), json::optional("name", &R::name),
                         json::optional("slug", &R::slug), json::optional("role", &R::role),
                         json::optional("imageUrl", &R::image_url));
}

// What the sign-in window's page answers through `auth_token_ready`.
struct TokenReply {
  std::optional<std::string> token;
  std::optional<std::string> name;
  std::optional<std::string> email;
  // Either the code "not-a-member" or the text of the exception the page caught.
  std::optional<std::string> error;
  std::optional<std::string> user_id;
  std::optional<std::string> image_url;
  // True when the page answers a request for a particular scope; `organization_id` then names the
  // organisation asked for, or is none when no organisation was wanted.
  bool tenants = false;
  std::optional<std::string> organization_id;
  // None when the page failed with an exception, which differs from an empty list: that is a
  // person without memberships.
  std::optional<std::vector<RawOrganization>> organizations;

  friend bool operator==(const TokenReply&, const TokenReply&) = default;
};

constexpr auto json_record(json::Tag<TokenReply>) {
  using T = TokenReply;
  return json::record<T>("TokenReply", json::optional("token", &T::token), json::optional("name", &T::name),
                         json::optional("email", &T::email), json::optional("error", &T::error),
                         json::optional("userId", &T::user_id), json::optional("imageUrl", &T::image_url),
                         json::defaulted("tenants", &T::tenants), json::optional("organizationId", &T::organization_id),
                         json::optional("organizations", &T::organizations));
}

}  // namespace vantorix::cloud
