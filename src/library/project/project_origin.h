/*
 * Describes where an imported project came from and how that is kept in JSON. Only `kind` and
 * `name` have to be present; the other known members may be missing, and are left out again on
 * writing when they hold nothing. Members not listed here are carried along in `unknown_members`.
 */
#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::library {

namespace json = common::json;

inline constexpr std::string_view kOriginKindFile = "file";
inline constexpr std::string_view kOriginKindCloud = "cloud";

// Where an imported project came from: a local file, or a cloud video it keeps in sync with.
struct ProjectOrigin {
  std::string kind;  // "file" or "cloud"
  std::string name;  // the file's name, or the cloud video's title
  std::optional<std::string> video_id;
  std::optional<std::string> server;
  // None and 0 are different here: revision 0 is a value and is written, while none leaves the key
  // out.
  std::optional<std::uint64_t> web_revision;
  std::optional<std::uint64_t> synced_revision;
  std::optional<std::uint64_t> synced_at;
  std::optional<std::string> org_id;
  std::optional<std::string> org_name;
  // Takes part in the comparison below, so two origins that differ only in unknown members are
  // unequal.
  json::Value unknown_members;

  friend bool operator==(const ProjectOrigin&, const ProjectOrigin&) = default;
};

// The keys are fixed by existing files. If `syncedRevision` were renamed here, the old key would
// be read as an unknown member and `synced_revision` would stay empty.
constexpr auto json_record(json::Tag<ProjectOrigin>) {
  using O = ProjectOrigin;
  return json::record<O>("ProjectOrigin", json::required("kind", &O::kind), json::required("name", &O::name),
                         json::defaulted("videoId", &O::video_id).left_out_when_none(),
                         json::defaulted("server", &O::server).left_out_when_none(),
                         json::defaulted("webRevision", &O::web_revision).left_out_when_none(),
                         json::defaulted("syncedRevision", &O::synced_revision).left_out_when_none(),
                         json::defaulted("syncedAt", &O::synced_at).left_out_when_none(),
                         json::defaulted("orgId", &O::org_id).left_out_when_none(),
                         json::defaulted("orgName", &O::org_name).left_out_when_none())
      .keeping_unknown_members(&O::unknown_members);
}

}  // namespace vantorix::library
