#pragma once

#include "common/json/json.h"

#include <optional>
#include <string>
#include <vector>

// The items of the answer of "screenshots:list": each screenshot's id and where its picture can be
// downloaded.
// Thread-safe: pure functions.
namespace vantorix::cloud {

namespace json = common::json;

struct ListedScreenshot {
  std::string id;
  // None when the backend gives no address (null or absent).
  std::optional<std::string> url;
  friend bool operator==(const ListedScreenshot&, const ListedScreenshot&) = default;
};
constexpr auto json_record(json::Tag<ListedScreenshot>) {
  return json::record<ListedScreenshot>("ListedScreenshot", json::required("_id", &ListedScreenshot::id),
                                        json::optional("url", &ListedScreenshot::url));
}

// An array of items, each an object (other keys ignored) or a two-element array; one item that
// does not read fails the whole list with the JSON reader's text.
json::ReadResult<std::vector<ListedScreenshot>> read_listed_screenshots_value(const json::Value& value);

}  // namespace vantorix::cloud
