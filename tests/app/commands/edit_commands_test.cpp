/*
 * Drives the editing commands through a CommandHarness against a Library that works on a
 * project.json in a temporary home. The fixture writes that file before each test, and call()
 * sends a command for this one project and returns the marked reply. Calls within a test build on
 * one another through the stored project, so their order matters, while separate tests start from
 * a new fixture.
 */
#include "app/commands/edit_commands.h"

#include "library/project/library.h"
#include "library/project/project.h"
#include "platform/fake/fake_trash.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/row_signature.h"
#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
using test_support::CommandHarness;

constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

class EditCommands : public ::testing::Test {
 protected:
  EditCommands() {
    fs::create_directories(folder_);
    harness_.states().manage(library::Library(root_, std::make_shared<platform::fake::FakeTrash>(root_)));
    // The tests depend on these values: editRevision 7 is the base for the conflict and the save,
    // and v-abcdef is the version already present when another is created.
    test_support::write_file_text(
        folder_ / "project.json",
        R"({"schema":"vantorix.desktop.project","version":1,"id":")" + std::string(kId) +
            R"(","title":"Demo","createdAt":5,"updatedAt":6,"mode":"screen","status":"ready","editRevision":7,)"
            R"("versions":[{"id":"v-abcdef","name":"Social","kind":"version"}]})");
  }

  // The call's reply text, marked "!" when it is a failure; the arguments go after `"id":"<id>"`.
  std::string call(std::string name, std::string_view arguments) {
    return CommandHarness::marked_text(
        harness_.call(std::move(name), R"({"id":")" + std::string(kId) + "\"" + std::string(arguments) + "}"));
  }
  std::string project_json() const { return test_support::read_file_text(folder_ / "project.json"); }

  // Members are initialised in the order they are declared, so home_ must come before root_, and
  // root_ before folder_. The harness comes last and is therefore destroyed first, while home_
  // still exists.
  test_support::TemporaryHome home_;
  fs::path root_ = home_.home() / "Videos" / "Vantorix";
  fs::path folder_ = root_ / (std::string(kId) + ".vantorix");
  CommandHarness harness_{edit_commands()};
};

TEST_F(EditCommands, RowsFollowTheCommandTable) {
  std::vector<std::string> rows;
  for (const CommandSpec& row : edit_commands()) rows.push_back(test_support::row_signature(row));
  // Comparing vectors fixes the order of the rows too. The signature gives argument names and
  // marks optional ones, without their types.
  EXPECT_EQ(rows,
            (std::vector<std::string>{
                "save_project_edits in place: Library id editState zoomEffects baseRevision? overwrite?",
                "create_versions in place: Library id versions",
                "update_version in place: Library id versionId patch",
                "set_default_version in place: Library id versionId",
                "delete_version in place: Library id versionId",
                "save_version_edits in place: Library id versionId editState zoomEffects baseRevision? overwrite?",
                "get_caption_track in place: Library id",
                "save_caption_track in place: Library id track?",
            }));
}

TEST_F(EditCommands, EditorSavesAnswerWithTheEntryOrTheConflict) {
  // The null for overwrite is accepted and does not force the save: base 5 against revision 7 is
  // still a conflict.
  EXPECT_EQ(call("save_project_edits", R"(,"editState":{},"zoomEffects":[],"baseRevision":5,"overwrite":null)"),
            "!This project changed outside the editor (now at revision 7, the editor has 5).");
  // Base 7 matches because the refused save left the revision alone, and the accepted one raises
  // it to 8.
  const std::string saved = call("save_project_edits", R"(,"editState":{},"zoomEffects":[],"baseRevision":7)");
  EXPECT_NE(saved.find(R"("editRevision":8,)"), std::string::npos) << saved;
  EXPECT_NE(saved.find(R"(,"dir":")" + folder_.string() + R"(","sizeBytes":)"), std::string::npos) << saved;
  // A null editState passes the reading of arguments and is refused afterwards, so this failure
  // has no "invalid args" prefix.
  EXPECT_EQ(call("save_version_edits", R"(,"versionId":"v-abcdef","editState":null,"zoomEffects":[])"),
            "!Invalid edit state");

  // Arguments of the wrong form never reach the save.
  const std::string before = project_json();
  // In turn: an object where an array belongs, a missing zoomEffects, a negative revision, and
  // text for a boolean.
  for (const char* arguments : {R"(,"editState":{},"zoomEffects":{})", R"(,"editState":{})",
                                R"(,"editState":{},"zoomEffects":[],"baseRevision":-1)",
                                R"(,"editState":{},"zoomEffects":[],"overwrite":"yes")"}) {
    const std::string reply = call("save_project_edits", arguments);
    EXPECT_TRUE(reply.starts_with("!invalid args `")) << arguments << " gave " << reply;
  }
  EXPECT_EQ(project_json(), before);
}

TEST_F(EditCommands, VersionsAreCreatedChangedAndDeleted) {
  // This version lacks editState, which is enough to refuse the whole argument.
  EXPECT_TRUE(call("create_versions", R"(,"versions":[{"id":"v-123456","name":"Clip","kind":"clip"}])")
                  .starts_with("!invalid args `versions`"));
  // The name is tidied on creation: the outer space goes and the double space inside becomes one,
  // giving "Clip one".
  const std::string created =
      call("create_versions", R"(,"versions":[{"id":"v-123456","name":" Clip  one","kind":"clip","editState":{}}])");
  EXPECT_NE(created.find(R"("id":"v-123456","name":"Clip one","kind":"clip","order":1,)"), std::string::npos)
      << created;
  // The id main matches no entry of the versions list, and its new name appears as
  // mainVersionName.
  EXPECT_NE(call("update_version", R"(,"versionId":"main","patch":{"name":"Original"})")
                .find(R"("mainVersionName":"Original")"),
            std::string::npos);
  EXPECT_NE(call("set_default_version", R"(,"versionId":"v-123456")").find(R"("defaultVersionId":"v-123456")"),
            std::string::npos);
  // The id is matched as it stands, so a path in front of an existing id finds nothing.
  EXPECT_EQ(call("delete_version", R"(,"versionId":"../v-123456")"),
            "!Version not found: ../v-123456. list_versions lists this project's versions.");
  // v-123456 was made the default above, so deleting it must also remove defaultVersionId from the
  // reply.
  EXPECT_EQ(call("delete_version", R"(,"versionId":"v-123456")").find(R"("defaultVersionId")"), std::string::npos);
}

TEST_F(EditCommands, CaptionTracksRoundTrip) {
  EXPECT_EQ(call("get_caption_track", ""), "null");
  EXPECT_EQ(call("save_caption_track", R"(,"track":{"cues":[{"id":"a"}],"language":"en"})"), "null");
  EXPECT_EQ(call("get_caption_track", ""), R"({"cues":[{"id":"a"}],"language":"en"})");
  // A track without cues is refused, even though the argument itself may be any JSON.
  EXPECT_EQ(call("save_caption_track", R"(,"track":{"language":"en"})"), "!That caption track could not be read");
  // Leaving out the track clears the stored one, which the next read confirms with null.
  EXPECT_EQ(call("save_caption_track", ""), "null");
  EXPECT_EQ(call("get_caption_track", ""), "null");
}

}  // namespace
}  // namespace vantorix::app::commands
