#pragma once

#include "common/json/json.h"
#include "common/json/tagged_value.h"
#include "settings/cloud_video_change.h"

#include <optional>
#include <string>
#include <variant>

// One change to the sharing settings of a project's cloud video, as the interface sends it:
// tagged by "kind" with the variant's fields beside the tag. A field that is missing and one
// that is null are the same: not given, so the change leaves that setting as it is. Texts are
// kept exactly as received; their checks belong to the update. Only ever read.
namespace vantorix::cloud {

namespace json = common::json;

// A call-to-action button under the video.
struct Cta {
  std::string label;
  std::string url;

  friend bool operator==(const Cta&, const Cta&) = default;
};

constexpr auto json_record(json::Tag<Cta>) {
  return json::record<Cta>("Cta", json::required("label", &Cta::label), json::required("url", &Cta::url));
}

// "details" and "permissions" carry the records the settings code reads for them.
using DetailsChange = settings::CloudVideoDetails;
using PermissionsChange = settings::CloudVideoPermissions;
// No button: remove the one there is.
struct CtaChange {
  std::optional<Cta> cta;
  friend bool operator==(const CtaChange&, const CtaChange&) = default;
};
struct VisibilityChange {
  bool is_public = false;
  friend bool operator==(const VisibilityChange&, const VisibilityChange&) = default;
};
struct RegenerateLinkChange {
  friend bool operator==(const RegenerateLinkChange&, const RegenerateLinkChange&) = default;
};
// No password: remove the one there is.
struct PasswordChange {
  std::optional<std::string> password;
  friend bool operator==(const PasswordChange&, const PasswordChange&) = default;
};

// Variant bodies are named in messages as the variant of CloudVideoChange they belong to.
constexpr auto json_record(json::Tag<CtaChange>) {
  return json::record<CtaChange>("variant CloudVideoChange::Cta", json::optional("cta", &CtaChange::cta));
}
constexpr auto json_record(json::Tag<VisibilityChange>) {
  return json::record<VisibilityChange>("variant CloudVideoChange::Visibility",
                                        json::required("public", &VisibilityChange::is_public));
}
constexpr auto json_record(json::Tag<RegenerateLinkChange>) {
  return json::record<RegenerateLinkChange>("variant CloudVideoChange::RegenerateLink");
}
constexpr auto json_record(json::Tag<PasswordChange>) {
  return json::record<PasswordChange>("variant CloudVideoChange::Password",
                                      json::optional("password", &PasswordChange::password));
}

// The kinds in the order of their tags in the reader.
struct CloudVideoChange {
  std::variant<DetailsChange, PermissionsChange, CtaChange, VisibilityChange, RegenerateLinkChange, PasswordChange>
      change;

  friend bool operator==(const CloudVideoChange&, const CloudVideoChange&) = default;
};

// The record, or the reader's message: "missing field `kind`", "unknown variant `{}`, expected
// one of …" (the tag is case-sensitive), and the fields' invalid-type, missing-field and
// invalid-length messages.
json::ReadResult<CloudVideoChange> read_cloud_video_change(const json::Value& value);

}  // namespace vantorix::cloud

namespace vantorix::common::json {

// Read whole first, then interpreted by its tag.
template <>
struct Codec<cloud::CloudVideoChange> : WholeValueReader<cloud::CloudVideoChange, &cloud::read_cloud_video_change> {
  static std::string expected() { return "internally tagged enum CloudVideoChange"; }
};

}  // namespace vantorix::common::json
