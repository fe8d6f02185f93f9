/*
 * Fetches one image of a cloud guide on behalf of the interface. The guide is asked for anew on
 * each call, the hosts of its asset addresses are collected, and the requested address must match
 * one of them before any download starts. The set of hosts lives only for that call.
 */
#include "cloud/sharing/guides/cloud_sop_image.h"

#include "cloud/sharing/screenshots/cloud_id.h"
#include "cloud/sharing/screenshots/cloud_image_fetch.h"
#include "cloud/tokens.h"
#include "common/ascii_case.h"
#include "platform/form_encoding.h"
#include "platform/url.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace vantorix::cloud {
namespace {

namespace json = common::json;
using common::AppError;

constexpr std::string_view kSignatureParameter = "x-amz-signature";

// The hosts of the guide's own image addresses, as the URL parser gives them.
std::set<std::string, std::less<>> storage_hosts(const json::Value& guide) {
  std::set<std::string, std::less<>> hosts;
  const json::Value* urls = guide.find("assetUrls");
  // No asset addresses means an empty set, and then no address is accepted.
  if (urls == nullptr || !urls->is_object()) return hosts;
  for (const auto& member : urls->members()) {
    const std::string* text = member.value.string_if();
    // A member that is not text, or has no host, is skipped; the others still count.
    if (text == nullptr) continue;
    const auto parsed = platform::parse_url(*text);
    if (parsed && parsed->host && !parsed->host->empty()) hosts.insert(*parsed->host);
  }
  return hosts;
}

bool is_signed_address_on(const std::set<std::string, std::less<>>& hosts, std::string_view url) {
  const auto parsed = platform::parse_url(url);
  // Both sides went through the same URL parser, so the hosts compare in one form. The tests
  // before each dereference must stay in this order.
  if (!parsed || parsed->scheme != "https" || !parsed->host || !hosts.contains(*parsed->host) || !parsed->query) {
    return false;
  }
  // Names are compared after decoding and without regard to case, so "X-Amz-Signature" matches.
  return std::ranges::any_of(platform::form_decode(*parsed->query), [](const auto& parameter) {
    return common::equals_ignoring_ascii_case(parameter.first, kSignatureParameter);
  });
}

}  // namespace

common::Result<std::string> cloud_sop_image(const Cloud& cloud, std::string_view sop_id, std::string_view url) {
  if (!is_valid_cloud_id(sop_id)) return AppError::message(std::string(kNotACloudGuide));
  json::Value args = json::Value::object();
  args.set("sopId", std::string(sop_id));
  auto guide = call_cloud_function(cloud, {"query", "sops:get", std::move(args), std::nullopt});
  if (!guide) return guide.error();
  // A null answer is a successful call that found no guide, so it gets its own message.
  if (guide->is_null()) return AppError::message(std::string(kGuideDeleted));
  if (!is_signed_address_on(storage_hosts(*guide), url)) return AppError::message(std::string(kImageNotOfGuide));
  return fetch_cloud_image(cloud.http(), std::string(url));
}

}  // namespace vantorix::cloud
