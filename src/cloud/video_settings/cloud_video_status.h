/*
 * Holds the answer to a settings request as one of five states and writes it as a single JSON
 * object. Each state has a record naming its members; the codec at the end takes "status" from the
 * state's position in the variant, then writes the state's members into the same object.
 * NotShared, SharedOnOtherSite and OtherTenant are defined with the copy lookup and only gain
 * their records here. A new state needs a place in the variant, a name at the same position and a
 * record.
 */
#pragma once

#include "cloud/video_settings/cloud_copy_lookup.h"
#include "cloud/video_settings/cloud_video_change.h"
#include "common/json/json.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

// What the settings commands answer about a project's cloud copy: nothing shared, shared on
// another web application, gone from the backend, kept by another organisation, or its current
// sharing settings. Written compactly, "status" first, keys in the order the interface reads.
namespace vantorix::cloud {

// The reply reader puts 0 where a count is missing or unreadable, so a 0 here need not mean that
// nobody watched.
struct CloudVideoAnalytics {
  std::uint64_t views = 0;
  std::uint64_t viewers = 0;
  std::uint64_t avg_percent_watched = 0;
  std::uint64_t completion_rate = 0;
  friend bool operator==(const CloudVideoAnalytics&, const CloudVideoAnalytics&) = default;
};

// A single missing count has already become 0, so all four are required; what can be absent is the
// whole record, inside CloudVideoSettings.
constexpr auto json_record(json::Tag<CloudVideoAnalytics>) {
  return json::record<CloudVideoAnalytics>(
      "CloudVideoAnalytics", json::required("views", &CloudVideoAnalytics::views),
      json::required("viewers", &CloudVideoAnalytics::viewers),
      json::required("avgPercentWatched", &CloudVideoAnalytics::avg_percent_watched),
      json::required("completionRate", &CloudVideoAnalytics::completion_rate));
}

// The defaults are what the reader returns when the video's reply is not an object, and they agree
// with its fallbacks for missing flags. Change both places together.
struct CloudVideoSettings {
  std::string video_id;
  std::string title;
  std::string description;
  bool is_public = false;
  // Absent when the backend's record holds no share token.
  std::optional<std::string> share_url;
  // Tells only whether a password is set; its text is not part of the settings.
  bool has_password = false;
  bool allow_comments = true;
  bool allow_reactions = true;
  bool allow_download = false;
  std::optional<Cta> cta;
  // Absent when the analytics query failed or its reply was not an object.
  std::optional<CloudVideoAnalytics> analytics;
  friend bool operator==(const CloudVideoSettings&, const CloudVideoSettings&) = default;
};

// The keys are what the interface reads and are not all spelled like the members: `is_public` goes
// out as "public".
constexpr auto json_record(json::Tag<CloudVideoSettings>) {
  return json::record<CloudVideoSettings>(
      "CloudVideoSettings", json::required("videoId", &CloudVideoSettings::video_id),
      json::required("title", &CloudVideoSettings::title),
      json::required("description", &CloudVideoSettings::description),
      json::required("public", &CloudVideoSettings::is_public),
      json::optional("shareUrl", &CloudVideoSettings::share_url),
      json::required("hasPassword", &CloudVideoSettings::has_password),
      json::required("allowComments", &CloudVideoSettings::allow_comments),
      json::required("allowReactions", &CloudVideoSettings::allow_reactions),
      json::required("allowDownload", &CloudVideoSettings::allow_download),
      json::optional("cta", &CloudVideoSettings::cta), json::optional("analytics", &CloudVideoSettings::analytics));
}

// The backend no longer has the copy or refuses it; the sentence says which.
struct CopyGone {
  // The fetch sets kCopyDeleted for a null reply and kCopyDeletedOrElsewhere for a refusal.
  std::string message;
  friend bool operator==(const CopyGone&, const CopyGone&) = default;
};
struct CopyReady {
  CloudVideoSettings settings;
  friend bool operator==(const CopyReady&, const CopyReady&) = default;
};

// The bodies beside "status".
constexpr auto json_record(json::Tag<NotShared>) { return json::record<NotShared>("NotShared"); }
constexpr auto json_record(json::Tag<SharedOnOtherSite>) {
  return json::record<SharedOnOtherSite>("SharedOnOtherSite", json::required("server", &SharedOnOtherSite::server));
}
constexpr auto json_record(json::Tag<CopyGone>) {
  return json::record<CopyGone>("CopyGone", json::required("message", &CopyGone::message));
}
// Both are optional because a copy without an organisation's id belongs to a personal account and
// has none to name.
constexpr auto json_record(json::Tag<OtherTenant>) {
  return json::record<OtherTenant>("OtherTenant", json::optional("orgId", &OtherTenant::org_id),
                                   json::optional("orgName", &OtherTenant::org_name));
}
// The settings stay nested under their own key, unlike the bodies above whose fields stand
// directly beside "status".
constexpr auto json_record(json::Tag<CopyReady>) {
  return json::record<CopyReady>("CopyReady", json::required("settings", &CopyReady::settings));
}

// A default-constructed status is NotShared, the first alternative.
struct CloudVideoStatus {
  std::variant<NotShared, SharedOnOtherSite, CopyGone, OtherTenant, CopyReady> state;
  friend bool operator==(const CloudVideoStatus&, const CloudVideoStatus&) = default;
};

// The "status" of each state, in the order of the variant.
inline constexpr std::array<std::string_view, 5> kCloudVideoStatusNames = {"none", "otherSite", "gone", "otherTenant",
                                                                           "ready"};

// Keeps the index lookup in the codec within the array; it does not notice two names in swapped
// places.
static_assert(std::variant_size_v<decltype(CloudVideoStatus::state)> == kCloudVideoStatusNames.size());

}  // namespace vantorix::cloud

namespace vantorix::common::json {

// Written only (the reply of the settings commands); the interface reads it.
template <>
struct Codec<cloud::CloudVideoStatus> {
  static std::string expected() { return "internally tagged enum CloudVideoStatus"; }
  // A SharedOnOtherSite is at index 1, so it is written as "status" with "otherSite", followed by
  // "server". NotShared has no members and leaves "status" alone in the object.
  static void write(Writer& w, const cloud::CloudVideoStatus& status) {
    w.begin_object();
    w.key("status");
    w.string(cloud::kCloudVideoStatusNames[status.state.index()]);
    // Members are written without an object of their own, which is what puts them beside "status";
    // the object opened above must still be open here.
    std::visit([&w](const auto& body) { Codec<std::remove_cvref_t<decltype(body)>>::write_members(w, body); },
               status.state);
    w.end_object();
  }
};

}  // namespace vantorix::common::json
