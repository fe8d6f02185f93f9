#pragma once

#include "cloud/cloud.h"
#include "cloud/token_reply.h"
#include "common/json/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::cloud {

// One organisation of the reply of "organizations:mine".
struct MineOrganization {
  std::string org_id;
  std::string name;
  std::optional<std::string> slug;
  std::optional<std::string> image_url;
  std::string role;
  bool is_owner = false;

  friend bool operator==(const MineOrganization&, const MineOrganization&) = default;
};

constexpr auto json_record(json::Tag<MineOrganization>) {
  using M = MineOrganization;
  return json::record<M>("MineOrganization", json::required("orgId", &M::org_id), json::required("name", &M::name),
                         json::optional("slug", &M::slug), json::optional("imageUrl", &M::image_url),
                         json::required("role", &M::role), json::defaulted("isOwner", &M::is_owner));
}

struct Mine {
  std::vector<MineOrganization> organizations;
  friend bool operator==(const Mine&, const Mine&) = default;
};

constexpr auto json_record(json::Tag<Mine>) {
  return json::record<Mine>("Mine", json::required("organizations", &Mine::organizations));
}

// In order; an owner's role is "owner" whatever the record says.
std::vector<RawOrganization> mine_to_raw_organizations(const std::vector<MineOrganization>& organizations);

// The organisations of the session's person, through a token of its own (not cached, no
// organisation made active). None on any failure. Blocks on the network.
std::optional<std::vector<RawOrganization>> fetch_my_organizations(const Cloud& cloud, std::string_view session_token);

// Replaces the organisation list with the valid, distinct organisations among the first 200
// records (none: the list stays), after handing the list to a new valid user id; forgets the
// person's remembered organisation when the new list lacks it. Silent.
void rebuild_tenant_list(const Cloud& cloud, const std::optional<std::string>& user_id,
                         const std::optional<std::vector<RawOrganization>>& organizations);

}  // namespace vantorix::cloud
