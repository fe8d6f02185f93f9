/*
 * Builds the settings record from the backend's video and analytics replies. Reading is lenient: a
 * field that is missing or of the wrong type becomes an empty text, a fallback or an absent value,
 * and no error is reported. The share link is not taken from the reply but put together from the
 * share token and the web application's address.
 */
#include "cloud/video_settings/video_settings_reply.h"

#include "cloud/server_url.h"
#include "cloud/sharing/publishing/new_cloud_video.h"
#include "common/json/whole_number.h"

#include <cstdint>
#include <string>

namespace vantorix::cloud {
namespace {

// Missing, null and non-text values all give the same empty text, so callers cannot tell them
// apart.
std::string text_or_empty(const json::Value& record, std::string_view key) {
  const json::Value* found = record.find(key);
  const std::string* text = found != nullptr ? found->string_if() : nullptr;
  return text != nullptr ? *text : std::string();
}

// The fallback also stands in for a value of another type, such as the number 1 or the text
// "true".
bool flag_or(const json::Value& record, std::string_view key, bool fallback) {
  const json::Value* found = record.find(key);
  return found != nullptr && found->is_bool() ? found->as_bool() : fallback;
}

std::optional<Cta> cta_of(const json::Value& record) {
  const json::Value* found = record.find("cta");
  if (found == nullptr) return std::nullopt;
  auto cta = json::from_value<std::optional<Cta>>(*found);
  // A button the backend describes in a way this build cannot read is left out, not an error.
  if (!cta) return std::nullopt;
  return *std::move(cta);
}

std::optional<std::string> share_url_of(const json::Value& record, std::string_view web_url) {
  const std::string token = text_or_empty(record, "shareToken");
  // A video without a token has no share page, so it gets no link at all.
  if (token.empty()) return std::nullopt;
  return share_page_url(without_trailing_slashes(web_url), token);
}

// One unreadable count becomes 0 and leaves the other counts intact.
std::uint64_t count_of(const json::Value& reply, std::string_view key) {
  return json::rounded_count(reply.find(key)).value_or(0);
}

}  // namespace

std::optional<CloudVideoAnalytics> read_cloud_video_analytics(const json::Value& reply) {
  // A reply that is no object gives no analytics at all, whereas an empty object gives four zeros.
  if (!reply.is_object()) return std::nullopt;
  // The values are matched to the members by position, so their order must follow the struct's:
  // "totalViews" fills `views` and "uniqueViewers" fills `viewers`.
  return CloudVideoAnalytics{count_of(reply, "totalViews"), count_of(reply, "uniqueViewers"),
                             count_of(reply, "avgPercentWatched"), count_of(reply, "completionRate")};
}

CloudVideoSettings read_cloud_video_settings(const json::Value& video, const std::optional<json::Value>& analytics,
                                             std::string_view web_url) {
  CloudVideoSettings settings;
  // Done before the video is examined, so the analytics are kept even when the video's reply is
  // not an object and the rest stays at its defaults.
  if (analytics) settings.analytics = read_cloud_video_analytics(*analytics);
  if (!video.is_object()) return settings;
  settings.video_id = text_or_empty(video, "_id");
  settings.title = text_or_empty(video, "title");
  settings.description = text_or_empty(video, "description");
  const json::Value* visibility = video.find("visibility");
  // Whatever is not exactly the text "public", a missing field included, counts as not public.
  settings.is_public = visibility != nullptr && visibility->is_string() && visibility->as_string() == "public";
  settings.share_url = share_url_of(video, web_url);
  settings.has_password = flag_or(video, "hasPassword", false);
  // These fallbacks repeat the defaults of CloudVideoSettings: comments and reactions are on
  // unless the reply says otherwise, downloads are off.
  settings.allow_comments = flag_or(video, "allowComments", true);
  settings.allow_reactions = flag_or(video, "allowReactions", true);
  settings.allow_download = flag_or(video, "allowDownload", false);
  settings.cta = cta_of(video);
  return settings;
}

}  // namespace vantorix::cloud
