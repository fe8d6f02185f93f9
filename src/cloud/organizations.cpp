/*
 * Asks the backend which organisations the session's person belongs to, and turns such answers
 * into the shared tenant list. The query trades the session token for an access token, posts its
 * request and converts the records to their raw shape; the rebuild filters raw records and swaps
 * them in under the tenant list's lock. Between the two, none means the query failed and the list
 * stays, while an empty vector is a real answer that empties it.
 */
#include "cloud/organizations.h"

#include "cloud/account_snapshot.h"
#include "cloud/session_endpoints.h"
#include "cloud/tenant_entries.h"
#include "settings/tenants.h"

#include <set>

namespace vantorix::cloud {
namespace {

constexpr std::size_t kMaxExaminedRecords = 200;

// The whole answer of the query: its status, and the value only when it reads as Mine.
struct MineReply {
  std::string status;
  // Optional, so that a reply with another status and no value still parses and is then turned
  // down by its status.
  std::optional<Mine> value;
};

constexpr auto json_record(json::Tag<MineReply>) {
  return json::record<MineReply>("MineReply", json::required("status", &MineReply::status),
                                 json::optional("value", &MineReply::value));
}

}  // namespace

std::vector<RawOrganization> mine_to_raw_organizations(const std::vector<MineOrganization>& organizations) {
  std::vector<RawOrganization> raw;
  raw.reserve(organizations.size());
  for (const MineOrganization& organization : organizations) {
    raw.push_back(RawOrganization{organization.org_id, organization.name, organization.slug,
                                  organization.is_owner ? std::string("owner") : organization.role,
                                  organization.image_url});
  }
  return raw;
}

std::optional<std::vector<RawOrganization>> fetch_my_organizations(const Cloud& cloud, std::string_view session_token) {
  const settings::Settings settings = cloud_settings_snapshot(cloud);
  auto token = exchange_session_token(cloud.http(), settings.web_url, session_token);
  // Null for a refused session as well as for a network or server error, so callers can't tell
  // these apart.
  const std::string* access_token = std::get_if<std::string>(&token);
  if (!access_token) return std::nullopt;
  platform::HttpRequest request;
  request.method = platform::HttpMethod::Post;
  request.url = settings.convex_url + "/api/query";
  request.headers = {{"Authorization", "Bearer " + *access_token}, {"Content-Type", "application/json"}};
  request.body = R"({"path":"organizations:mine","args":{},"format":"json"})";
  request.timeout = kSessionEndpointTimeout;
  auto response = cloud.http().send(request);
  if (!response) return std::nullopt;
  // Read from the text, not from a parsed tree, so that a key given twice anywhere in the reply
  // makes it unreadable.
  auto reply = json::from_text<MineReply>(response->body);
  if (!reply || reply->status != "success" || !reply->value) return std::nullopt;
  return mine_to_raw_organizations(reply->value->organizations);
}

void rebuild_tenant_list(const Cloud& cloud, const std::optional<std::string>& user_id,
                         const std::optional<std::vector<RawOrganization>>& organizations) {
  auto list = cloud.tenant_list().lock();
  if (list.is_poisoned()) return;
  // Runs before the check for a missing organisation list, so a change of person drops the
  // previous person's organisations even when the query failed. An absent or invalid id leaves
  // both the stored id and the list.
  if (user_id && settings::is_valid_user_id(*user_id) && list->user_id != user_id) {
    list->organizations.clear();
    list->user_id = *user_id;
  }
  if (!organizations) return;
  std::vector<OrganizationEntry> entries;
  std::set<std::string> seen;
  // The cap counts records looked at, not entries kept: of 250 records with 10 refused among the
  // first 200, 190 are kept and the last 50 are not examined.
  const std::size_t examined = std::min(organizations->size(), kMaxExaminedRecords);
  for (std::size_t i = 0; i < examined; ++i) {
    if (auto entry = organization_entry_from_raw((*organizations)[i], seen)) entries.push_back(std::move(*entry));
  }
  list->organizations = std::move(entries);
  if (!list->user_id) return;
  // Lock order: tenant_list, then tenant_map.
  auto map = cloud.tenant_map().lock();
  if (map.is_poisoned()) return;
  auto remembered = map->entries.find(*list->user_id);
  if (remembered == map->entries.end()) return;
  if (!find_organization_id(remembered->second, list->organizations)) {
    // A failed write keeps the change in memory; the next choice writes the file again.
    (void)set_tenant_choice(*map, *list->user_id, std::nullopt);
  }
}

}  // namespace vantorix::cloud
