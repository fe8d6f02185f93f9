#pragma once

#include "common/json/json.h"

#include <optional>
#include <string>

// The bodies of two kinds of cloud video change; the change itself, tagged by `kind`, belongs to
// cloud sharing. Only ever read; every member may be absent or null.
namespace vantorix::settings {

namespace json = common::json;

// `kind` "details": new texts of the video.
struct CloudVideoDetails {
  std::optional<std::string> title;
  std::optional<std::string> description;

  friend bool operator==(const CloudVideoDetails&, const CloudVideoDetails&) = default;
};

constexpr auto json_record(json::Tag<CloudVideoDetails>) {
  return json::record<CloudVideoDetails>("variant CloudVideoChange::Details",
                                         json::optional("title", &CloudVideoDetails::title),
                                         json::optional("description", &CloudVideoDetails::description));
}

// `kind` "permissions": what viewers of the shared video may do.
struct CloudVideoPermissions {
  std::optional<bool> allow_comments;
  std::optional<bool> allow_reactions;
  std::optional<bool> allow_download;

  friend bool operator==(const CloudVideoPermissions&, const CloudVideoPermissions&) = default;
};

constexpr auto json_record(json::Tag<CloudVideoPermissions>) {
  return json::record<CloudVideoPermissions>("variant CloudVideoChange::Permissions",
                                             json::optional("allowComments", &CloudVideoPermissions::allow_comments),
                                             json::optional("allowReactions", &CloudVideoPermissions::allow_reactions),
                                             json::optional("allowDownload", &CloudVideoPermissions::allow_download));
}

}  // namespace vantorix::settings
