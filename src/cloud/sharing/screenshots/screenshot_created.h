#pragma once

#include "common/json/json.h"

#include <string>

// The answer of "screenshots:create": the token of the new screenshot's share address.
// Thread-safe: a pure function.
namespace vantorix::cloud {

namespace json = common::json;

struct Created {
  std::string share_token;
  friend bool operator==(const Created&, const Created&) = default;
};
constexpr auto json_record(json::Tag<Created>) {
  return json::record<Created>("Created", json::required("shareToken", &Created::share_token));
}

// An object (other keys ignored) or a one-element array; fails with the JSON reader's texts.
json::ReadResult<Created> read_screenshot_created_reply(const json::Value& value);

}  // namespace vantorix::cloud
