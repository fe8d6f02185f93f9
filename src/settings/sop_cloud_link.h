#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kSopCloudLinkFileName = "cloud.json";

// The link between a local SOP and its uploaded copy (`cloud.json` in the SOP's folder).
struct SopCloudLink {
  std::string convex_url;
  std::string sop_id;
  std::string uid;
  std::uint64_t revision = 0;
  // Local image id → uploaded image id.
  std::map<std::string, std::string, std::less<>> assets;
  std::optional<std::uint64_t> uploaded_at;
  std::string url;
  // The three below are left out of the object when they hold none.
  std::optional<std::string> fingerprint;
  std::optional<std::string> org_id;
  std::optional<std::string> org_name;

  friend bool operator==(const SopCloudLink&, const SopCloudLink&) = default;
};

constexpr auto json_record(json::Tag<SopCloudLink>) {
  using L = SopCloudLink;
  return json::record<L>("SopCloudLink", json::required("convexUrl", &L::convex_url), json::required("sopId", &L::sop_id),
                         json::required("uid", &L::uid), json::required("revision", &L::revision),
                         json::defaulted("assets", &L::assets), json::optional("uploadedAt", &L::uploaded_at),
                         json::defaulted("url", &L::url),
                         json::optional("fingerprint", &L::fingerprint).left_out_when_none(),
                         json::optional("orgId", &L::org_id).left_out_when_none(),
                         json::optional("orgName", &L::org_name).left_out_when_none());
}

}  // namespace vantorix::settings
