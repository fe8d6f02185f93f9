/*
 * Checks the JSON on both sides of the settings: how a video record and its analytics are read,
 * and how the settings and the sharing status are written. The first two tests go through
 * settings_json, which reads loose JSON and writes the result back as compact text, so defaults
 * and dropped keys become visible. The last test fills the structs directly and looks at the
 * writing alone.
 */
#include "cloud/video_settings/video_settings_reply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vantorix::cloud {
namespace {

std::string settings_json(const std::string& video, const std::optional<std::string>& analytics = std::nullopt,
                          std::string_view web_url = "https://app.example/") {
  std::optional<json::Value> counted;
  // The text must be valid JSON, since the parse result is dereferenced unchecked.
  if (analytics) counted = *json::parse(*analytics);
  return json::to_compact(read_cloud_video_settings(*json::parse(video), counted, web_url));
}

// Reading never fails, even for an array in place of the record. Values are not converted: "yes"
// does not count as true, 0 does not count as false, and "Public" with a capital is not public. An
// empty token gives no share link, and a button without its url gives no button. Keys the settings
// don't have, such as "views" or the button's "extra", are dropped.
TEST(VideoSettingsReply, ReadsTheVideoRecordWithItsDefaults) {
  const struct {
    std::string video;
    std::string settings;
  } cases[] = {
      {R"({"_id":"v1","title":"Launch","description":"New","visibility":"public","shareToken":"tok9",)"
       R"("hasPassword":true,"allowComments":false,"allowReactions":false,"allowDownload":true,)"
       R"("cta":{"label":"Book","url":"https://a.example/","extra":1},"views":4})",
       R"({"videoId":"v1","title":"Launch","description":"New","public":true,"shareUrl":"https://app.example/v/tok9",)"
       R"("hasPassword":true,"allowComments":false,"allowReactions":false,"allowDownload":true,)"
       R"("cta":{"label":"Book","url":"https://a.example/"},"analytics":null})"},
      // Missing keys, and keys of other types, take the defaults.
      {R"({})", R"({"videoId":"","title":"","description":"","public":false,"shareUrl":null,"hasPassword":false,)"
                R"("allowComments":true,"allowReactions":true,"allowDownload":false,"cta":null,"analytics":null})"},
      {R"({"_id":7,"title":null,"visibility":"Public","shareToken":"","hasPassword":"yes","allowComments":0,)"
       R"("allowDownload":1,"cta":{"label":"Book"}})",
       R"({"videoId":"","title":"","description":"","public":false,"shareUrl":null,"hasPassword":false,)"
       R"("allowComments":true,"allowReactions":true,"allowDownload":false,"cta":null,"analytics":null})"},
      {R"(["not","a","record"])",
       R"({"videoId":"","title":"","description":"","public":false,"shareUrl":null,"hasPassword":false,)"
       R"("allowComments":true,"allowReactions":true,"allowDownload":false,"cta":null,"analytics":null})"},
      // The button in its array form.
      {R"({"_id":"v2","cta":["Docs","https://d.example/"]})",
       R"({"videoId":"v2","title":"","description":"","public":false,"shareUrl":null,"hasPassword":false,)"
       R"("allowComments":true,"allowReactions":true,"allowDownload":false,)"
       R"("cta":{"label":"Docs","url":"https://d.example/"},"analytics":null})"},
  };
  for (const auto& c : cases) EXPECT_EQ(settings_json(c.video), c.settings) << c.video;
}

// Fractions are rounded, so 12.5 becomes 13 and 2.49 becomes 2. Negative numbers become 0, and
// 1e30 stops at the largest 64-bit value. A missing count or one given as a string reads as 0. An
// empty object therefore yields four zeros, whereas analytics that is not an object yields null.
TEST(VideoSettingsReply, CountsAreWholeAndNeverNegative) {
  const struct {
    std::string analytics;
    std::string read;  // the analytics part of the settings
  } cases[] = {
      {R"({"totalViews":12,"uniqueViewers":5,"avgPercentWatched":61,"completionRate":40})",
       R"({"views":12,"viewers":5,"avgPercentWatched":61,"completionRate":40})"},
      {R"({"totalViews":12.5,"uniqueViewers":2.49,"avgPercentWatched":-3,"completionRate":"40"})",
       R"({"views":13,"viewers":2,"avgPercentWatched":0,"completionRate":0})"},
      {R"({"totalViews":1e30,"uniqueViewers":-0.5,"avgPercentWatched":18446744073709551615})",
       R"({"views":18446744073709551615,"viewers":0,"avgPercentWatched":18446744073709551615,"completionRate":0})"},
      {R"({})", R"({"views":0,"viewers":0,"avgPercentWatched":0,"completionRate":0})"},
      {R"(null)", "null"},
      {R"([12])", "null"},
  };
  for (const auto& c : cases) {
    const std::string text = settings_json(R"({"_id":"v1"})", c.analytics);
    // "analytics": with its quotes and colon is 12 characters long, so the cut starts at the
    // value. Analytics is the last key, which leaves the closing brace of the settings at the end;
    // hence the added "}".
    EXPECT_EQ(text.substr(text.find("\"analytics\":") + 12), c.read + "}") << c.analytics;
  }
}

// Absent fields are written as null and not left out, as the empty OtherTenant shows. The ready
// status nests the settings under their own key.
TEST(CloudVideoStatus, WritesTheTagFirstAndNullsForWhatIsAbsent) {
  CloudVideoSettings settings;
  settings.video_id = "v1";
  // Four different numbers, so that two swapped fields would show in the text.
  settings.analytics = CloudVideoAnalytics{1, 2, 3, 4};
  const struct {
    CloudVideoStatus status;
    std::string text;
  } cases[] = {
      {{NotShared{}}, R"({"status":"none"})"},
      {{SharedOnOtherSite{"https://old.example/"}}, R"({"status":"otherSite","server":"https://old.example/"})"},
      {{CopyGone{"Gone."}}, R"({"status":"gone","message":"Gone."})"},
      {{OtherTenant{}}, R"({"status":"otherTenant","orgId":null,"orgName":null})"},
      {{OtherTenant{"org_A1", "Acme"}}, R"({"status":"otherTenant","orgId":"org_A1","orgName":"Acme"})"},
      {{CopyReady{settings}},
       R"({"status":"ready","settings":{"videoId":"v1","title":"","description":"","public":false,"shareUrl":null,)"
       R"("hasPassword":false,"allowComments":true,"allowReactions":true,"allowDownload":false,"cta":null,)"
       R"("analytics":{"views":1,"viewers":2,"avgPercentWatched":3,"completionRate":4}}})"},
  };
  for (const auto& c : cases) EXPECT_EQ(json::to_compact(c.status), c.text);
}

}  // namespace
}  // namespace vantorix::cloud
