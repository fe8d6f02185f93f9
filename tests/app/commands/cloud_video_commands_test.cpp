/*
 * Runs the three cloud video commands through a CommandHarness against canned backend answers,
 * then checks the reply text and the requests the backend recorded. The fixture's constructor
 * registers the answers, stores a project that already points at a cloud video, and hands a
 * Library and the Cloud to the harness. The tests then go through call(), which builds the JSON
 * arguments and returns the reply as marked text.
 */
#include "app/commands/cloud_video_commands.h"

#include "cloud/sharing/upload_fixture.h"
#include "common/json/json.h"
#include "library/library_fixture.h"
#include "platform/fake/fake_trash.h"
#include "support/command_harness.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using library::test::LibraryFixture;
using test_support::CommandHarness;
using Answer = test_support::UploadFixture::FunctionAnswer;

const std::string kId = library::test::test_id(12);

// The three commands through the dispatcher, for a recording shared on the current web application.
class CloudVideoCommands : public test_support::UploadFixture, public LibraryFixture {
 protected:
  CloudVideoCommands() {
    // Only an id and a title are answered, so settings the first test expects beyond these, such
    // as allowComments being true, do not come from this answer.
    answer("videos:get", [](const json::Value&) { return Answer{R"({"_id":"video-9","title":"Demo"})"}; });
    answer("videos:analytics", [](const json::Value&) { return Answer{"null"}; });
    answer("videoShares:setVisibility", [](const json::Value&) { return Answer{R"({"shareToken":"t"})"}; });
    answer("videoActions:replaceThumbnail", [](const json::Value&) { return Answer{"null"}; });
    library::Project project = library::test::minimal_project(kId);
    project.files.thumbnail = "thumbnail.jpg";
    project.cloud = library::CloudCopy{};
    project.cloud->video_id = "video-9";
    project.cloud->server = web_.url();
    put_project(project);
    test_support::write_file_text(folder_of(kId) / "thumbnail.jpg", "jpeg bytes");
    harness_.states().manage(library::Library(root(), std::make_shared<platform::fake::FakeTrash>(root())));
    // This leaves cloud_ moved-from, so from here on the tests reach the cloud through harness_.
    harness_.states().manage(std::move(*cloud_));
  }
  // The extra arguments are pasted right after the id, so they must be empty or begin with a
  // comma: ,"change":null gives {"id":"<id>","change":null}.
  std::string call(std::string name, const std::string& more_arguments = "") {
    return CommandHarness::marked_text(harness_.call(std::move(name), R"({"id":")" + kId + "\"" + more_arguments + "}",
                                                     "main", std::chrono::seconds(30)));
  }

  CommandHarness harness_{cloud_video_commands()};
};

TEST_F(CloudVideoCommands, AnswerWithTheStatusTextOrNull) {
  const std::string ready =
      R"({"status":"ready","settings":{"videoId":"video-9","title":"Demo","description":"","public":false,)"
      R"("shareUrl":null,"hasPassword":false,"allowComments":true,"allowReactions":true,"allowDownload":false,)"
      R"("cta":null,"analytics":null}})";
  EXPECT_EQ(call("cloud_video_settings"), ready);
  // The canned videos:get answer does not change, so the reply still says public is false. The
  // recorded arguments are what prove that the change was sent.
  EXPECT_EQ(call("update_cloud_video", R"(,"change":{"kind":"visibility","public":true})"), ready);
  EXPECT_EQ(json::to_compact(calls_to("videoShares:setVisibility").at(0).args),
            R"({"videoId":"video-9","visibility":"public"})");
  EXPECT_EQ(call("upload_cloud_thumbnail"), "null");
  EXPECT_EQ(calls_to("videoActions:replaceThumbnail").size(), 1u);
}

// An absent key and an explicit null fail with different messages, and the variant name is matched
// by case, so Visibility is refused where visibility is known.
TEST_F(CloudVideoCommands, AChangeThatCannotBeReadFailsBeforeAnyWork) {
  const struct {
    std::string arguments;
    std::string failure;
  } rows[] = {
      {"",
       "!invalid args `change` for command `update_cloud_video`: command update_cloud_video missing required key "
       "change"},
      {R"(,"change":{"kind":"visibility"})",
       "!invalid args `change` for command `update_cloud_video`: missing field `public`"},
      {R"(,"change":{"kind":"Visibility","public":true})",
       "!invalid args `change` for command `update_cloud_video`: unknown variant `Visibility`, expected one of "
       "`details`, `permissions`, `cta`, `visibility`, `regenerateLink`, `password`"},
      {R"(,"change":null)",
       "!invalid args `change` for command `update_cloud_video`: invalid type: null, expected internally tagged "
       "enum CloudVideoChange"},
  };
  for (const auto& row : rows) EXPECT_EQ(call("update_cloud_video", row.arguments), row.failure) << row.arguments;
  // One check after the loop covers all the rows, since they share this backend.
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace vantorix::app::commands
