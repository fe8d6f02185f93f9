#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string_view>

// What the backend says of a cloud video before a sync replaces or edits it: the query
// "desktopSync:status". Thread-safe: pure functions.
namespace vantorix::cloud {

namespace json = common::json;

inline constexpr std::string_view kSyncStatusQuery = "desktopSync:status";

struct Status {
  // The cloud video's current edit revision, as the backend writes it (any JSON number).
  double edit_revision = 0;
  // Whether the signed-in person may change the video.
  bool can_update = false;
  friend bool operator==(const Status&, const Status&) = default;
};
constexpr auto json_record(json::Tag<Status>) {
  return json::record<Status>("Status", json::required("editRevision", &Status::edit_revision),
                              json::required("canUpdate", &Status::can_update));
}

// Reads the query's value: an object (other keys ignored) or the two fields in an array; fails
// with the JSON reader's texts ("missing field `canUpdate`").
json::ReadResult<Status> read_sync_status_reply(const json::Value& value);

// A revision the backend wrote as a number: made non-negative, rounded to the nearest whole
// number (halves away from zero) and held within 64 bits; a value that is not a number is 0.
std::uint64_t remote_revision(double number);
// The same for a member of a reply: none when it is absent or not a number. Whole numbers are
// taken as they are, without passing through a double.
std::optional<std::uint64_t> remote_revision(const json::Value* number);

}  // namespace vantorix::cloud
