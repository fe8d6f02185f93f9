/*
 * Checks how a JSON list of screenshots is read and which strings pass as cloud ids. Rows of JSON
 * text go through one helper that turns a list or an error into a short line, so good and bad
 * input share a table.
 */
#include "cloud/sharing/screenshots/listed_screenshots.h"

#include "cloud/sharing/screenshots/cloud_id.h"
#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::cloud {
namespace {

// The leading "!" keeps an error apart from a list. The parse result is used unchecked, so the
// text has to be valid JSON even where the list is meant to be refused.
std::string read_text(const std::string& text) {
  auto listed = read_listed_screenshots_value(*json::parse(text));
  if (!listed) return "!" + listed.error().display();
  std::string shown;
  for (const ListedScreenshot& shot : *listed) shown += shot.id + "=" + shot.url.value_or("none") + ";";
  return shown;
}

TEST(ListedScreenshots, ReadsItemsWithOrWithoutAnAddressAndFailsTheListForOneBadItem) {
  const std::pair<std::string, std::string> rows[] = {
      {R"([{"_id":"a1","url":"https://s/a.png","title":"x"},{"_id":"b2"},{"_id":"c3","url":null}])",
       "a1=https://s/a.png;b2=none;c3=none;"},
      {R"([["d4","https://s/d.png"]])", "d4=https://s/d.png;"},
      {"[]", ""},
      {R"([{"_id":"a1"},{"url":"https://s/b.png"}])", "!missing field `_id`"},
      {R"([["d4"]])", "!invalid length 1, expected struct ListedScreenshot with 2 elements"},
  };
  for (const auto& [text, shown] : rows) EXPECT_EQ(read_text(text), shown) << text;
  EXPECT_EQ(read_text(R"({"_id":"a1"})").front(), '!') << "the list is an array";
}

TEST(CloudId, AcceptsOneToSixtyFourAsciiLettersAndDigits) {
  EXPECT_TRUE(is_valid_cloud_id("k17a9b2c3d4e5f6"));
  EXPECT_TRUE(is_valid_cloud_id("Z"));
  EXPECT_TRUE(is_valid_cloud_id(std::string(64, 'a')));
  // 65 letters is one past the limit and the empty string one short of it.
  for (const std::string& id : {std::string(65, 'a'), std::string(), std::string("shot-1"), std::string("shot_1"),
                                std::string("sh\xC3\xB6t"), std::string("shot 1"), std::string("../x")}) {
    EXPECT_FALSE(is_valid_cloud_id(id)) << id;
  }
}

}  // namespace
}  // namespace vantorix::cloud
