/*
 * Pins how read_cloud_video_change turns JSON into a CloudVideoChange, and the exact message for
 * input it refuses. The reader only checks shape and types; it neither trims text nor judges
 * values, so an empty password or a padded title is read as it was sent.
 */
#include "cloud/video_settings/cloud_video_change.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::cloud {
namespace {

// "ok" and the record, or the reader's message.
std::string read(const std::string& text) {
  // The parse result is used unchecked, so `text` must be valid JSON; the refusals tested here are
  // the reader's, not the parser's.
  auto change = read_cloud_video_change(*json::parse(text));
  return change ? "ok" : change.error().message();
}

// A failed read is recorded with its text, and a default change is returned so that the remaining
// rows still run.
CloudVideoChange read_ok(const std::string& text) {
  auto change = read_cloud_video_change(*json::parse(text));
  EXPECT_TRUE(change) << text << ": " << (change ? "" : change.error().message());
  return change ? *change : CloudVideoChange{};
}

// Absent and null both leave an optional field unset, while "" is kept as a value: description ""
// differs from no description. Unknown keys such as "other" or "color" are ignored, even on a kind
// that has no fields.
TEST(CloudVideoChange, ReadsEachKindWithAbsentAndNullFieldsAlike) {
  const struct {
    std::string text;
    CloudVideoChange change;
  } cases[] = {
      {R"({"kind":"details"})", {DetailsChange{}}},
      {R"({"kind":"details","title":null,"description":null})", {DetailsChange{}}},
      {R"({"kind":"details","title":"  Kept as sent ","description":""})", {DetailsChange{"  Kept as sent ", ""}}},
      {R"({"kind":"permissions","allowComments":false})", {PermissionsChange{false, std::nullopt, std::nullopt}}},
      {R"({"kind":"permissions","allowReactions":true,"allowDownload":null,"other":3})",
       {PermissionsChange{std::nullopt, true, std::nullopt}}},
      {R"({"kind":"cta"})", {CtaChange{}}},
      {R"({"kind":"cta","cta":null})", {CtaChange{}}},
      {R"({"kind":"cta","cta":{"label":"Book","url":"https://a.example","color":"red"}})",
       {CtaChange{Cta{"Book", "https://a.example"}}}},
      {R"({"kind":"visibility","public":true})", {VisibilityChange{true}}},
      {R"({"kind":"visibility","public":false})", {VisibilityChange{false}}},
      {R"({"kind":"regenerateLink","public":"whatever","x":[1]})", {RegenerateLinkChange{}}},
      {R"({"kind":"password","password":""})", {PasswordChange{""}}},
      {R"({"kind":"password"})", {PasswordChange{}}},
      // The array form: the tag, then the fields in order.
      {R"(["details","Title",null])", {DetailsChange{"Title", std::nullopt}}},
      {R"(["visibility",true])", {VisibilityChange{true}}},
      {R"(["regenerateLink"])", {RegenerateLinkChange{}}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_ok(c.text), c.change) << c.text;
}

// The kind is matched with its letter case. `public` has no unset state, so leaving it out and
// sending null are both refused, with different messages. The array form must list each field:
// ["details","Title"] has one element after the tag where two are needed, although the object form
// may omit both.
TEST(CloudVideoChange, RefusesWithTheReaderMessage) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"title":"x"})", "missing field `kind`"},
      {R"([])", "missing field `kind`"},
      {R"("details")", "invalid type: string \"details\", expected internally tagged enum CloudVideoChange"},
      {R"(7)", "invalid type: integer `7`, expected internally tagged enum CloudVideoChange"},
      {R"({"kind":"Visibility","public":true})",
       "unknown variant `Visibility`, expected one of `details`, `permissions`, `cta`, `visibility`, "
       "`regenerateLink`, `password`"},
      {R"({"kind":5})", "invalid type: integer `5`, expected variant identifier"},
      {R"({"kind":"visibility"})", "missing field `public`"},
      {R"({"kind":"visibility","public":null})", "invalid type: null, expected a boolean"},
      {R"({"kind":"permissions","allowComments":"yes"})", "invalid type: string \"yes\", expected a boolean"},
      {R"({"kind":"details","title":3})", "invalid type: integer `3`, expected a string"},
      {R"({"kind":"cta","cta":{"label":"Book"}})", "missing field `url`"},
      {R"({"kind":"cta","cta":"https://a.example"})",
       "invalid type: string \"https://a.example\", expected struct Cta"},
      {R"({"kind":"password","password":false})", "invalid type: boolean `false`, expected a string"},
      {R"(["details","Title"])", "invalid length 1, expected struct variant CloudVideoChange::Details with 2 elements"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.text), c.message) << c.text;
}

}  // namespace
}  // namespace vantorix::cloud
