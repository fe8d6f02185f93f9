/*
 * Checks how list_cloud_videos turns the reply of "videos:list" into the entries the app shows.
 * Each test sets a reply, lists through the client of the upload fixture and compares the compact
 * JSON. Poor values and odd replies are replaced or left out; an error comes back just when the
 * call itself fails or no session exists.
 */
#include "library/import/cloud_video_list.h"

#include "cloud/sharing/upload_fixture.h"
#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::library {
namespace {

namespace json = common::json;
using test_support::UploadFixture;

class CloudVideoList : public UploadFixture {
 protected:
  // The value is captured by copy, because the answer is used after this function has returned.
  void list_answers(std::string value) {
    answer("videos:list", [value](const json::Value&) { return FunctionAnswer{value}; });
  }
  // Returns a string, so it cannot use ASSERT_TRUE, which needs a void function. A failed listing
  // is reported and then read as an empty text.
  std::string listed() {
    auto entries = list_cloud_videos(*cloud_);
    EXPECT_TRUE(entries) << entries.error().display();
    return entries ? json::to_compact(*entries) : "";
  }
};

// Compares the whole text, so key order counts. The first video shows that 1234.5 ms rounds to
// 1235 and that the unknown key "extra" is dropped; the second shows the value each missing key
// gets.
TEST_F(CloudVideoList, WritesEveryKeyInOrderWithMissingValuesAsNull) {
  list_answers(R"([{"_id":"v1","title":"Demo","durationMs":1234.5,"mode":"screen_camera","createdAt":1700000000000,
    "thumbnailUrl":"https://cdn/t.jpg","transcriptStatus":"done","audience":"people","extra":1},{"_id":"v2"}])");
  EXPECT_EQ(listed(),
            R"([{"id":"v1","title":"Demo","durationMs":1235,"mode":"screen_camera","createdAt":1700000000000,)"
            R"("thumbnailUrl":"https://cdn/t.jpg","transcriptStatus":"done","audience":"people"},)"
            R"({"id":"v2","title":"Untitled recording","durationMs":0,"mode":"screen","createdAt":0,)"
            R"("thumbnailUrl":null,"transcriptStatus":null,"audience":null}])");
  ASSERT_EQ(calls_to("videos:list").size(), 1u);
  EXPECT_EQ(calls_to("videos:list")[0].kind, "query");
  EXPECT_EQ(json::to_compact(calls_to("videos:list")[0].args), "{}");
}

// Each row changes one value of a video that is otherwise bare. Halves round up (2.5 gives 3),
// while a negative or textual duration gives 0. An empty title is replaced, but a padded one keeps
// its blanks.
TEST_F(CloudVideoList, ReadsEachValueByItsRule) {
  struct Row {
    std::string video;
    std::string expected;
  };
  const Row rows[] = {
      {R"({"_id":"a","durationMs":-5})", R"("durationMs":0)"},
      {R"({"_id":"a","durationMs":"12"})", R"("durationMs":0)"},
      {R"({"_id":"a","durationMs":2.5})", R"("durationMs":3)"},
      {R"({"_id":"a","title":""})", R"("title":"Untitled recording")"},
      {R"({"_id":"a","title":"  padded "})", R"("title":"  padded ")"},
      {R"({"_id":"a","mode":7})", R"("mode":"screen")"},
      {R"({"_id":"a","audience":"team"})", R"("audience":null)"},
      {R"({"_id":"a","audience":"workspace"})", R"("audience":"workspace")"},
      {R"({"_id":"a","thumbnailUrl":""})", R"("thumbnailUrl":null)"},
  };
  for (const Row& row : rows) {
    list_answers("[" + row.video + "]");
    EXPECT_NE(listed().find(row.expected), std::string::npos) << row.video;
  }
}

TEST_F(CloudVideoList, LeavesOutVideosWithoutIdAndAcceptsAnyReply) {
  // One entry of five has a usable id. A missing, empty or numeric id drops the video, and so does
  // an entry that is no object.
  list_answers(R"([{"title":"no id"},{"_id":""},{"_id":5},"text",{"_id":"kept"}])");
  EXPECT_EQ(listed().find("no id"), std::string::npos);
  EXPECT_NE(listed().find(R"("id":"kept")"), std::string::npos);
  // A reply that is no array counts as an empty list, not as an error.
  for (const std::string value : {"null", R"({"videos":[]})", "3"}) {
    list_answers(value);
    EXPECT_EQ(listed(), "[]") << value;
  }
}

TEST_F(CloudVideoList, HandsOnTheBackendsSentence) {
  answer("videos:list", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Uncaught Error: Not allowed"}; });
  auto entries = list_cloud_videos(*cloud_);
  ASSERT_FALSE(entries);
  // The prefix "Uncaught Error: " is taken off before the sentence reaches the user.
  EXPECT_EQ(entries.error().display(), "Not allowed");

  secrets_->remove("com.vantorix.desktop.session", session_account());
  make_cloud();
  auto signed_out = list_cloud_videos(*cloud_);
  ASSERT_FALSE(signed_out);
  EXPECT_EQ(signed_out.error().display(), "Sign in to Vantorix first");
}

}  // namespace
}  // namespace vantorix::library
