/*
 * Maps a call name from the guide editor to its backend function and cuts the arguments down to
 * the keys that function is given. One constant table drives it all: matching answers a pointer to
 * a row, and the row's keys then steer the filter. Required keys are not checked, so a call
 * without its "sopId" passes through here as it is.
 */
#include "sop/editor_sop/guide_cloud_call.h"

#include "common/json/messages.h"

#include <array>
#include <string>

namespace vantorix::sop {
namespace {

namespace json = common::json;
using common::AppError;

constexpr std::array<std::string_view, 0> kNoKeys{};
constexpr std::array<std::string_view, 2> kCreateKeys{"title", "sourceVideoId"};
constexpr std::array<std::string_view, 3> kAppendKeys{"sopId", "blocks", "mainVideo"};
constexpr std::array<std::string_view, 2> kReplaceKeys{"sopId", "block"};
constexpr std::array<std::string_view, 1> kChoicesKeys{"query"};
constexpr std::array<std::string_view, 1> kSopIdKeys{"sopId"};
constexpr std::array<std::string_view, 3> kPublishKeys{"sopId", "changeNote", "expectedRevision"};
constexpr std::array<std::string_view, 4> kAccessKeys{"sopId", "access", "allowEmbed", "allowDownload"};
constexpr std::array<std::string_view, 2> kPasswordKeys{"sopId", "password"};

constexpr std::string_view kSetPassword = "setPassword";
constexpr std::string_view kPasswordKey = "password";

// Rows hold views of the key arrays above and are handed out by pointer, which works because all
// of them are constants that last as long as the program. A further argument needs its key in the
// row's array, or the filter drops it without an error.
constexpr std::array<GuideCloudCall, 10> kCalls{{
    {"list", "query", "sops:list", kNoKeys},
    {"create", "mutation", "sops:create", kCreateKeys},
    {"appendBlocks", "mutation", "sopVideos:appendBlocks", kAppendKeys},
    {"replaceBlock", "mutation", "sopVideos:replaceBlock", kReplaceKeys},
    {"videoChoices", "query", "sopVideos:videoChoices", kChoicesKeys},
    {"get", "query", "sops:get", kSopIdKeys},
    {"publish", "mutation", "sops:publish", kPublishKeys},
    {"setAccess", "mutation", "sops:setAccess", kAccessKeys},
    {"regenerateLink", "mutation", "sops:regenerateLink", kSopIdKeys},
    {kSetPassword, "action", "sopPasswords:setPassword", kPasswordKeys},
}};

const GuideCloudCall* find_call(std::string_view name) {
  for (const auto& call : kCalls) {
    if (call.name == name) return &call;
  }
  return nullptr;
}

AppError unknown_call(std::string_view name) {
  // Sized from the table, so a new row appears in the message too.
  std::array<std::string_view, kCalls.size()> names{};
  for (std::size_t at = 0; at < kCalls.size(); ++at) names[at] = kCalls[at].name;
  return AppError::message(json::messages::unknown_variant(name, names));
}

}  // namespace

std::span<const GuideCloudCall> guide_cloud_calls() { return kCalls; }

common::Result<const GuideCloudCall*> match_editor_sop_call(const json::Value& call) {
  if (const auto* name = call.string_if()) {
    if (const auto* found = find_call(*name)) return found;
    return unknown_call(*name);
  }
  if (call.is_object() && call.size() == 1) {
    const auto& member = call.members().front();
    // A known name with any other value, such as {"list": 1}, ends in the same unknown-name error.
    if (member.value.is_null()) {
      if (const auto* found = find_call(member.key)) return found;
    }
    return unknown_call(member.key);
  }
  // Numbers, arrays, null and objects with no key or several offer no single name to report.
  return unknown_call("");
}

common::Result<json::Value> filter_call_arguments(const json::Value& args, std::span<const std::string_view> allowed) {
  if (args.is_null()) return json::Value::object();
  if (!args.is_object()) return AppError::message(std::string(kExpectedArgumentObject));
  json::Value kept = json::Value::object();
  for (const auto& member : args.members()) {
    if (member.value.is_null()) continue;
    // For "get", {"sopId": "a", "title": "b"} becomes {"sopId": "a"}.
    for (const auto key : allowed) {
      if (member.key == key) kept.set(member.key, member.value);
    }
  }
  return kept;
}

common::Result<json::Value> editor_sop_arguments(const GuideCloudCall& call, const json::Value& args) {
  auto kept = filter_call_arguments(args, call.keys);
  // Failures and the finished arguments of the other calls leave here. The filter has already
  // dropped a null password, so null and a missing key look alike below.
  if (!kept || call.name != kSetPassword) return kept;
  const auto* password = kept->find(kPasswordKey);
  // A removed password reaches the backend as an explicit null, never as a missing key.
  if (password == nullptr) kept->set(std::string(kPasswordKey), nullptr);
  else if (!password->is_string()) return AppError::message("Expected text or null for " + std::string(kPasswordKey));
  return kept;
}

}  // namespace vantorix::sop
