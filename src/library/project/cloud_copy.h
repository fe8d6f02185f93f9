#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::library {

namespace json = common::json;

// The copy of a project that cloud sharing made on the web application; written by sharing,
// carried here unchanged.
struct CloudCopy {
  std::string video_id;
  std::string share_url;
  std::string server;  // compared with the current connection setting before the copy is used
  std::uint64_t edit_revision = 0;
  std::uint64_t uploaded_at = 0;
  std::optional<std::string> org_id;
  std::optional<std::string> org_name;
  std::optional<std::uint64_t> web_revision;
  std::optional<std::string> audio_key;
  json::Value unknown_members;

  friend bool operator==(const CloudCopy&, const CloudCopy&) = default;
};

constexpr auto json_record(json::Tag<CloudCopy>) {
  return json::record<CloudCopy>("CloudCopy", json::required("videoId", &CloudCopy::video_id),
                                 json::required("shareUrl", &CloudCopy::share_url),
                                 json::required("server", &CloudCopy::server),
                                 json::required("editRevision", &CloudCopy::edit_revision),
                                 json::required("uploadedAt", &CloudCopy::uploaded_at),
                                 json::defaulted("orgId", &CloudCopy::org_id).left_out_when_none(),
                                 json::defaulted("orgName", &CloudCopy::org_name).left_out_when_none(),
                                 json::defaulted("webRevision", &CloudCopy::web_revision).left_out_when_none(),
                                 json::defaulted("audioKey", &CloudCopy::audio_key).left_out_when_none())
      .keeping_unknown_members(&CloudCopy::unknown_members);
}

}  // namespace vantorix::library
