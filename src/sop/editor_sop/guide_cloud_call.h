#pragma once

#include "common/json/value.h"
#include "common/result.h"

#include <span>
#include <string_view>

// The ten backend calls that the guide editor makes through the core, each bound to one backend
// function and to the argument keys passed on to it. Pure data and checks; thread-safe.
namespace vantorix::sop {

inline constexpr std::string_view kExpectedArgumentObject = "Expected an object of arguments";

struct GuideCloudCall {
  std::string_view name;
  std::string_view kind;      // "query", "mutation" or "action": the backend route
  std::string_view function;  // "module:function"
  std::span<const std::string_view> keys;
};

// The calls in their order.
std::span<const GuideCloudCall> guide_cloud_calls();

// The call a JSON name gives: a string equal to one of the ten names, or an object whose one key
// is the name and whose value is null. Fails with the reader's unknown-name error listing them.
common::Result<const GuideCloudCall*> match_editor_sop_call(const common::json::Value& call);

// The arguments reduced to the allowed keys whose values are not null; null becomes an empty
// object; anything else fails with "Expected an object of arguments".
common::Result<common::json::Value> filter_call_arguments(const common::json::Value& args,
                                                          std::span<const std::string_view> allowed);

// The arguments the call sends: filtered, and for "setPassword" a missing password sent as an
// explicit null and a password of another kind than text refused ("Expected text or null for password").
common::Result<common::json::Value> editor_sop_arguments(const GuideCloudCall& call, const common::json::Value& args);

}  // namespace vantorix::sop
