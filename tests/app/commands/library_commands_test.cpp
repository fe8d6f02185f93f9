/*
 * Runs the library's command rows through a harness against a library in a temporary home. The
 * fixture creates the folders, hands the harness a library with a fake trash, and can plant one
 * project record. One test pins the signatures of the rows; the other takes a project through
 * listing, renaming, refusals and deletion, so its calls depend on the ones before them.
 */
#include "app/commands/library_commands.h"

#include "library/project/library.h"
#include "library/project/project.h"
#include "platform/fake/fake_trash.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/row_signature.h"
#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
using test_support::CommandHarness;

constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

class LibraryCommands : public ::testing::Test {
 protected:
  LibraryCommands() {
    fs::create_directories(root_);
    fs::create_directories(home_.data_home() / "Trash");
    harness_.states().manage(library::Library(root_, trash_));
  }

  // The reply's text, marked "!" when it is a failure.
  std::string call(std::string name, std::string_view arguments) {
    // A failure gets a leading "!", so one string comparison checks both outcome and text: an
    // empty list reads "[]", a blank title "!Enter a title".
    auto reply = harness_.call(std::move(name), arguments);
    if (!reply) return "<no reply>";
    return (CommandHarness::is_success(*reply) ? "" : "!") + CommandHarness::text_of(*reply);
  }

  // The record is written by hand so that it can carry `later`, the extra key that the rename has
  // to keep.
  void plant_project() {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "project.json")
        << R"({"schema":"vantorix.desktop.project","version":1,"id":")" << kId
        << R"(","title":"Demo","createdAt":5,"updatedAt":6,"mode":"screen","status":"ready","later":[1]})";
  }

  // Members initialize in declaration order: `root_` and `trash_` are built from `home_`, and
  // `folder_` from `root_`, so `home_` stays first.
  test_support::TemporaryHome home_;
  fs::path root_ = home_.home() / "Videos" / "Vantorix";
  fs::path folder_ = root_ / (std::string(kId) + ".vantorix");
  std::shared_ptr<platform::fake::FakeTrash> trash_ =
      std::make_shared<platform::fake::FakeTrash>(home_.data_home() / "Trash");
  CommandHarness harness_{library_commands()};
};

TEST_F(LibraryCommands, RowsFollowTheCommandTable) {
  std::vector<std::string> rows;
  for (const CommandSpec& row : library_commands()) rows.push_back(test_support::row_signature(row));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "library_dir in place: Library",
                      "list_projects blocking task: Library",
                      "get_project in place: Library id",
                      "rename_project in place: <application> Library id title",
                      "set_project_description in place: Library id description",
                      "save_project_script in place: Library id script?",
                      "delete_project in place: Library id",
                      "append_camera_chunk in place: Library <raw body> [x-project-id] [x-file-name] [x-offset]",
                      "finish_camera_layer in place: Library id name size",
                      "drop_camera_layer in place: Library id reason?",
                  }));
}

TEST_F(LibraryCommands, AnswerThroughTheDispatcher) {
  EXPECT_EQ(call("list_projects", "{}"), "[]");
  plant_project();
  // The planted record has none of these keys, so finding them shows that the listing adds them.
  // The text stops at the colon, which leaves the size itself open.
  const std::string entry_tail = R"(,"pausedRanges":[],"dir":")" + folder_.string() + R"(","sizeBytes":)";
  const std::string listed = call("list_projects", "{}");
  EXPECT_TRUE(listed.starts_with(R"([{"schema":"vantorix.desktop.project","version":1,"id":")" + std::string(kId)))
      << listed;
  EXPECT_NE(listed.find(entry_tail), std::string::npos) << listed;

  // No project "abc" exists, yet both replies are about the title: it is checked before the
  // project is looked up.
  EXPECT_EQ(call("rename_project", R"({"id":"abc"})"),
            "!invalid args `title` for command `rename_project`: command rename_project missing required key title");
  EXPECT_EQ(call("rename_project", R"({"id":"abc","title":"  "})"), "!Enter a title");
  const std::string renamed = call("rename_project", R"({"id":")" + std::string(kId) + R"(","title":" Launch "})");
  EXPECT_NE(renamed.find(R"("title":"Launch")"), std::string::npos) << renamed;
  // The record was planted on one line with `[1]`; finding the array spread over three lines shows
  // that the file was rewritten and the extra key kept.
  EXPECT_NE(test_support::read_file_text(folder_ / "project.json").find("\"later\": [\n    1\n  ]"), std::string::npos);

  EXPECT_EQ(call("save_project_script", R"({"id":")" + std::string(kId) + R"(","script":[]})"), "!Invalid script");
  EXPECT_EQ(call("append_camera_chunk", R"({"id":"x"})"), "!Missing x-project-id");
  // No chunk was ever appended, and a declared size of 0 that equals the 0 bytes saved still
  // counts as incomplete.
  EXPECT_EQ(call("finish_camera_layer", R"({"id":")" + std::string(kId) + R"(","name":"camera.mp4","size":0})"),
            "!The camera recording is incomplete (0 of 0 bytes saved)");
  EXPECT_EQ(call("delete_project", R"({"id":")" + std::string(kId) + R"("})"), "null");
  EXPECT_FALSE(fs::exists(folder_));
  EXPECT_EQ(call("get_project", R"({"id":")" + std::string(kId) + R"("})"), "!This project no longer exists");
}

}  // namespace
}  // namespace vantorix::app::commands
