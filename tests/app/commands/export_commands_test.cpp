/*
 * Runs the export commands through a dispatcher, with real files under a temporary home and fakes
 * for the dialogs, trash, encoders and video pictures. The fixture puts the library, the export
 * state and the encodings into the harness registry, where the commands find them. It also keeps a
 * shared pointer to each fake, so a test can script a panel before a call and inspect what was
 * recorded after it. Replies are compared as text: a leading "!" marks a failure, a path comes
 * back as a quoted JSON string, and "null" means there is nothing to report. Tests of composed
 * frames begin an encoding, open a recording, add layers, and then send the frames that refer to
 * them.
 */
#include "app/commands/export_commands.h"
#include "app/web_shell/asset_scope.h"

#include "library/export/export_encodings.h"
#include "library/export/export_state.h"
#include "library/project/library.h"
#include "library/project/project.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_export_encoders.h"
#include "platform/fake/fake_trash.h"
#include "platform/fake/fake_video_pictures.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/row_signature.h"
#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
using test_support::CommandHarness;
using test_support::read_file_text;
using test_support::write_file_text;
using Headers = std::vector<std::pair<std::string, std::string>>;

// The same id names the planted project's folder and stands inside its project.json, so the two
// agree.
constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// Lists the direct entries only. A set makes the comparison independent of the order in which the
// file system returns them.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Every entry below `folder`, as paths relative to it.
std::set<std::string> tree_of(const fs::path& folder) {
  // Holds names and not contents, so two equal results show that nothing was added, removed or
  // renamed, while a rewritten file would go unnoticed.
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.insert(fs::relative(entry.path(), folder).string());
  }
  return names;
}

// Member order matters here: the paths and the trash are built from home_, so it comes first.
// Members are destroyed in reverse, so the harness goes before the home it works in.
class ExportCommands : public ::testing::Test {
 protected:
  // Runs after the member initialisers, when the paths are known but the folders below the home
  // may not exist yet. No project and no Downloads folder is made, because some tests depend on
  // their absence.
  ExportCommands() {
    fs::create_directories(root_);
    fs::create_directories(home_.data_home() / "Trash");
    fs::create_directories(outside_);
    // Each state gets a copy of the fixture's shared pointer, so the fake a command uses is the
    // same object the test scripts and reads.
    harness_.states().manage(library::Library(root_, trash_));
    harness_.states().manage(library::ExportState(dialogs_));
    harness_.states().manage(library::ExportEncodings(encoders_, pictures_, home_.home() / "encodings"));
  }

  // The expected reply for a path. Nothing is escaped, which holds as long as test paths contain
  // no quotes or backslashes.
  static std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

  // Sends JSON arguments. The label is the window the call comes from; "main" is the one that
  // save_export_file accepts, while "recorder" is refused there.
  std::string call(std::string name, const std::string& arguments, std::string label = "main") {
    return CommandHarness::marked_text(harness_.call(std::move(name), arguments, std::move(label)));
  }
  // Sends a raw body with headers, the form used by commands that receive file bytes, frames or
  // sound.
  std::string raw(std::string name, const Headers& headers, std::string body, std::string label = "main") {
    return CommandHarness::marked_text(harness_.call_raw(std::move(name), headers, std::move(body), std::move(label)));
  }
  std::string save_to(const std::string& folder, const std::string& name, std::string body = "movie") {
    return raw("save_export_to_folder", {{"x-folder", folder}, {"x-file-name", name}}, std::move(body));
  }
  // The user picks `folder` in the folder panel.
  std::string choose(const fs::path& folder) {
    // The answer must be queued before the call, because the fake panel uses it when the command
    // opens it. With nothing queued, the panel counts as cancelled.
    dialogs_->choose_next(folder);
    return call("choose_export_folder", "{}");
  }
  // Until this has run, a well-formed id still answers "This project no longer exists". That lets
  // one test check the refusals first and the successful saves afterwards.
  void plant_project() {
    fs::create_directories(root_ / (std::string(kId) + ".vantorix"));
    write_file_text(root_ / (std::string(kId) + ".vantorix") / "project.json",
                    R"({"schema":"vantorix.desktop.project","version":1,"id":")" + std::string(kId) +
                        R"(","title":"Demo","createdAt":5,"updatedAt":6,"mode":"screen","status":"ready"})");
  }
  // The state lives in the registry, so this reads the very object the commands change. The
  // constructor has registered it, so the pointer is not null.
  library::ExportState& exports() { return *harness_.states().find<library::ExportState>(); }

  test_support::TemporaryHome home_;
  fs::path root_ = home_.home() / "Videos" / "Vantorix";
  fs::path outside_ = home_.home() / "Chosen";
  std::shared_ptr<platform::fake::FakeTrash> trash_ =
      std::make_shared<platform::fake::FakeTrash>(home_.data_home() / "Trash");
  std::shared_ptr<platform::fake::FakeDialogs> dialogs_ = std::make_shared<platform::fake::FakeDialogs>();
  std::shared_ptr<platform::fake::FakeExportEncoders> encoders_ =
      std::make_shared<platform::fake::FakeExportEncoders>();
  std::shared_ptr<platform::fake::FakeVideoPictures> pictures_ = std::make_shared<platform::fake::FakeVideoPictures>();
  CommandHarness harness_{export_commands()};
};

TEST_F(ExportCommands, RowsFollowTheCommandTable) {
  // Each row is a command's signature: its name, whether it runs in place or as a blocking task,
  // the state it takes, and its arguments. Brackets mark headers and a trailing "?" marks an
  // argument that may be left out. Vectors are compared, so a change in row order fails as well.
  // The last two rows are each split over two adjacent literals that join into one string.
  const std::vector<std::string> expected = {
      "set_export_busy in place: ExportState busy",
      "choose_export_folder blocking task: ExportState",
      "save_export_to_folder in place: ExportState <raw body> [x-folder] [x-file-name]",
      "save_export in place: Library <raw body> [x-project-id] [x-file-name]",
      "save_export_file blocking task: <application> <window> <raw body> [x-file-name]",
      "begin_export_encoding blocking task: ExportEncodings format width height fps videoBitrate audioBitrate",
      "add_export_frame blocking task: ExportEncodings <raw body> [x-encoding-id] [x-frame-index] [x-key-frame]",
      "add_export_audio blocking task: ExportEncodings <raw body> [x-encoding-id] [x-chunk-index]",
      "finish_export_encoding blocking task: ExportEncodings id",
      "cancel_export_encoding in place: ExportEncodings id",
      "open_export_recording blocking task: <application> ExportEncodings id path layer?",
      "add_export_layer blocking task: ExportEncodings <raw body> [x-encoding-id] [x-layer-index]",
      "add_export_composed_frame blocking task: ExportEncodings id index keyFrame sourceUs underLayer placement "
      "overLayer? camera? cameraShadow?",
      "add_export_overlay blocking task: ExportEncodings <raw body> [x-encoding-id] [x-layer-index] [x-layer-x] "
      "[x-layer-y] [x-layer-width] [x-layer-height] [x-layer-kind]",
  };
  std::vector<std::string> rows;
  for (const auto& row : export_commands()) rows.push_back(test_support::row_signature(row));
  EXPECT_EQ(rows, expected);
}

TEST_F(ExportCommands, TheBusyFlagHoldsTheLastValueWritten) {
  EXPECT_FALSE(library::is_export_running(&exports()));
  EXPECT_FALSE(library::is_export_running(nullptr)) << "no export state: no export running";
  // Sets the flag twice and clears it once below. A counter would still stand at 1 after that, but
  // a flag is false.
  EXPECT_EQ(call("set_export_busy", R"({"busy":true})"), "null");
  EXPECT_EQ(call("set_export_busy", R"({"busy":true})"), "null");
  EXPECT_TRUE(library::is_export_running(&exports()));
  EXPECT_EQ(call("set_export_busy", R"({"busy":false})"), "null");
  EXPECT_FALSE(library::is_export_running(&exports())) << "no counting of overlapping runs";
  // Looks at the failure mark alone, so the wording for a value of the wrong type is free to
  // change.
  EXPECT_EQ(call("set_export_busy", R"({"busy":"yes"})").front(), '!');
}

TEST_F(ExportCommands, SaveExportWritesIntoTheProjectsExportsFolder) {
  const std::string id(kId);
  // No project is planted yet, so the rows also show the order of the checks. A bad file name is
  // reported although the project does not exist, and the malformed id "abc" gets a different
  // answer from a well-formed id without a folder. A control character in a header makes the
  // header count as missing.
  const std::vector<std::pair<Headers, std::string>> refused = {
      {{{"x-file-name", "Demo.mp4"}}, "!Missing x-project-id"},
      {{{"x-project-id", id + "\x7F"}, {"x-file-name", "Demo.mp4"}}, "!Missing x-project-id"},
      {{{"x-project-id", id}}, "!Missing x-file-name"},
      {{{"x-project-id", id}, {"x-file-name", "../Demo.mp4"}}, "!That export file name is not allowed"},
      {{{"x-project-id", id}, {"x-file-name", ".Demo.mp4"}}, "!That export file name is not allowed"},
      {{{"x-project-id", id}, {"x-file-name", "sub%2FDemo.mp4"}}, "!That export file name is not allowed"},
      {{{"x-project-id", id}, {"x-file-name", "Demo.mkv"}}, "!That export file name is not allowed"},
      {{{"x-project-id", "abc"}, {"x-file-name", "Demo.mp4"}}, "!Unknown project"},
      {{{"x-project-id", id}, {"x-file-name", "Demo.mp4"}}, "!This project no longer exists"},
  };
  for (const auto& [headers, expected] : refused) EXPECT_EQ(raw("save_export", headers, "movie"), expected) << expected;
  // The id "abc" would give "Unknown project", so this reply shows that the empty body was noticed
  // first.
  EXPECT_EQ(raw("save_export", {{"x-project-id", "abc"}, {"x-file-name", "Demo.mp4"}}, ""),
            "!The exported file is empty")
      << "the body is checked before the project";
  // The id is given as a JSON argument here and not as a header, so it still counts as missing.
  EXPECT_EQ(call("save_export", R"({"x-project-id":"x"})"), "!Missing x-project-id");
  EXPECT_EQ(CommandHarness::marked_text(harness_.call("save_export", "{}")), "!Missing x-project-id");
  EXPECT_TRUE(tree_of(root_).empty()) << "a refused save leaves nothing behind";

  plant_project();
  // plant_project does not make this folder, so the first save has to create it.
  const fs::path exports = root_ / (id + ".vantorix") / "exports";
  // The extension is accepted in capitals, and the name is kept exactly as it was sent.
  const Headers headers = {{"x-project-id", id}, {"x-file-name", "Demo.MOV"}};
  EXPECT_EQ(raw("save_export", headers, "first"), quoted(exports / "Demo.MOV"));
  EXPECT_EQ(raw("save_export", headers, "second"), quoted(exports / "Demo.MOV"));
  EXPECT_EQ(names_in(exports), std::set<std::string>{"Demo.MOV"}) << "the project's own folder: replaced";
  EXPECT_EQ(read_file_text(exports / "Demo.MOV"), "second");
}

TEST_F(ExportCommands, TheFolderPanelRemembersOnlyWhatTheUserPicked) {
  // No answer is queued, so the fake panel reports a cancel. That is a "null" reply and not a
  // failure.
  EXPECT_EQ(call("choose_export_folder", "{}"), "null") << "cancelled";
  ASSERT_EQ(dialogs_->folder_panels().size(), 1U);
  EXPECT_EQ(dialogs_->folder_panels()[0].title, "Choose where to save the exports");
  EXPECT_EQ(dialogs_->folder_panels()[0].start_folder, home_.home()) << "no Videos folder named: the home folder";
  // The folder exists and can be written to, but the cancelled panel remembered nothing, so the
  // save is refused.
  EXPECT_EQ(save_to(outside_.string(), "Demo.mp4"), "!Choose the folder again before saving to it");

  // A panel that breaks and a panel that returns something other than a local folder are separate
  // outcomes, each with its own prefix before the panel's text.
  dialogs_->fail_next("the desktop went away");
  EXPECT_EQ(call("choose_export_folder", "{}"), "!The folder panel closed unexpectedly: the desktop went away");
  dialogs_->choose_unusable_next("sftp://host/x is no local file");
  EXPECT_EQ(call("choose_export_folder", "{}"), "!Unusable folder: sftp://host/x is no local file");
  write_file_text(outside_ / "file.txt", "x");
  // Both an ordinary file and a path that does not exist are turned down after the panel has
  // returned them.
  EXPECT_EQ(choose(outside_ / "file.txt"), "!That folder is not available");
  EXPECT_EQ(choose(outside_ / "gone"), "!That folder is not available");

  // A link to a folder is remembered as the folder it names.
  fs::create_directory_symlink(outside_, home_.home() / "Link");
  // The reply names the link's target. The save below passes the link's own path and is still
  // accepted, because it leads to the same remembered folder, and the file's path is reported
  // below the target.
  EXPECT_EQ(choose(home_.home() / "Link"), quoted(outside_));
  EXPECT_EQ(save_to((home_.home() / "Link").string(), "Demo.mp4"), quoted(outside_ / "Demo.mp4"));
}

TEST_F(ExportCommands, SavesIntoAChosenFolderNeverReplaceAFile) {
  ASSERT_EQ(choose(outside_), quoted(outside_));
  EXPECT_EQ(save_to(outside_.string(), "Demo.mp4", "one"), quoted(outside_ / "Demo.mp4"));
  // Demo.mp4 is taken by the first save, so the second becomes "Demo 2.mp4". The number goes
  // before the extension and starts at 2.
  EXPECT_EQ(save_to(outside_.string() + "/", "Demo.mp4", "two"), quoted(outside_ / "Demo 2.mp4"))
      << "a trailing separator names the same folder";
  EXPECT_EQ(read_file_text(outside_ / "Demo.mp4"), "one");
  EXPECT_EQ(read_file_text(outside_ / "Demo 2.mp4"), "two");

  // A link at a free-looking name is neither followed nor replaced, dangling or not.
  fs::create_symlink(outside_ / "nowhere.mp4", outside_ / "Clip.mp4");
  write_file_text(home_.home() / "secret.mp4", "secret");
  fs::create_symlink(home_.home() / "secret.mp4", outside_ / "Clip 2.mp4");
  // Clip.mp4 is a dangling link and "Clip 2.mp4" points at an existing file, so both names count
  // as taken and the third is used. An existence check that follows links would see the dangling
  // one as free.
  EXPECT_EQ(save_to(outside_.string(), "Clip.mp4", "three"), quoted(outside_ / "Clip 3.mp4"));
  EXPECT_EQ(fs::read_symlink(outside_ / "Clip.mp4"), outside_ / "nowhere.mp4");
  EXPECT_EQ(read_file_text(home_.home() / "secret.mp4"), "secret");
  // Writing through the dangling link would have created its target, so the target's absence shows
  // that the link was not followed.
  EXPECT_FALSE(fs::exists(outside_ / "nowhere.mp4"));
}

TEST_F(ExportCommands, OnlyTheChosenFolderItselfTakesSaves) {
  fs::create_directories(outside_ / "sub");
  fs::create_directories(home_.home() / "With space");
  ASSERT_EQ(choose(outside_), quoted(outside_));
  // A second choice does not cancel the first: the last two saves of this test go to the two
  // folders in turn, and both succeed.
  ASSERT_EQ(choose(home_.home() / "With space"), quoted(home_.home() / "With space"));
  // Taken after both folders are chosen and before any save, so the comparison below covers the
  // refused requests alone.
  const auto before = tree_of(home_.home());

  const std::string folder = outside_.string();
  // Being near a chosen folder is not enough: its parent, its subfolder and the library root are
  // all refused. An encoded "%2F.." leads to the parent and is refused too. The NUL string needs
  // its explicit length, since a plain literal would end before the NUL. A raw NUL makes the
  // header count as missing, while "%00" passes as a header but matches no chosen folder.
  const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> refused = {
      {{home_.home().string(), "Demo.mp4"}, "!Choose the folder again before saving to it"},
      {{folder + "/sub", "Demo.mp4"}, "!Choose the folder again before saving to it"},
      {{folder + "%2F..", "Demo.mp4"}, "!Choose the folder again before saving to it"},
      {{root_.string(), "Demo.mp4"}, "!Choose the folder again before saving to it"},
      {{folder + std::string("\0", 1), "Demo.mp4"}, "!Missing x-folder"},
      {{folder + "%00", "Demo.mp4"}, "!Choose the folder again before saving to it"},
      {{folder, "..%2FDemo.mp4"}, "!That export file name is not allowed"},
      {{folder, "%2E%2E%2Fescape.mp4"}, "!That export file name is not allowed"},
      {{folder, ".Demo.mp4"}, "!That export file name is not allowed"},
      {{folder, "my%20clip.mp4"}, "!That export file name is not allowed"},
  };
  for (const auto& [request, expected] : refused) {
    EXPECT_EQ(save_to(request.first, request.second), expected) << request.first << " " << request.second;
  }
  EXPECT_EQ(raw("save_export_to_folder", {{"x-file-name", "Demo.mp4"}}, "movie"), "!Missing x-folder");
  EXPECT_EQ(raw("save_export_to_folder", {{"x-folder", folder}}, "movie"), "!Missing x-file-name");
  // "bad name" is not an allowed file name either, so the reply shows which of the two checks
  // comes first.
  EXPECT_EQ(raw("save_export_to_folder", {{"x-folder", folder}, {"x-file-name", "bad name"}}, ""),
            "!The exported file is empty")
      << "the body is checked before the name";
  EXPECT_EQ(CommandHarness::marked_text(harness_.call("save_export_to_folder", "{}")), "!Missing x-folder");
  EXPECT_EQ(tree_of(home_.home()), before) << "nothing written anywhere";

  EXPECT_EQ(save_to(folder + "/sub/..", "Demo.mp4"), quoted(outside_ / "Demo.mp4")) << "resolves to the chosen folder";
  // The folder header is percent-decoded, so "With%20space" finds "With space". File names get no
  // such leniency: "my%20clip.mp4" was refused above.
  EXPECT_EQ(save_to((home_.home() / "With%20space").string(), "Demo.mp4"),
            quoted(home_.home() / "With space" / "Demo.mp4"));
}

TEST_F(ExportCommands, AFolderWithEveryNameTakenFailsWithoutReplacingOne) {
  ASSERT_EQ(choose(outside_), quoted(outside_));
  write_file_text(outside_ / "Demo.mp4", "kept");
  // Takes every name the numbering can try: the plain name plus 2 to 9999, which is 1 + 9998 =
  // 9999 files. Fewer files would leave a free name and the save would succeed.
  for (int n = 2; n <= 9999; ++n) write_file_text(outside_ / ("Demo " + std::to_string(n) + ".mp4"), "kept");
  EXPECT_EQ(save_to(outside_.string(), "Demo.mp4", "new"),
            "!That folder has no free name left for this file. Choose another folder.");
  EXPECT_EQ(read_file_text(outside_ / "Demo.mp4"), "kept");
  EXPECT_EQ(names_in(outside_).size(), 9999U) << "no temporary file left behind";
}

TEST_F(ExportCommands, AChosenFolderRemovedSinceFailsWithAFileError) {
  ASSERT_EQ(choose(outside_), quoted(outside_));
  // This plain remove works because the folder is still empty.
  fs::remove(outside_);
  // The first 13 characters are exactly "!File error: ". The rest is left out of the comparison
  // because it may come from the system. The reply is not "Choose the folder again", so the choice
  // is still remembered and the failure comes from the write.
  EXPECT_EQ(save_to(outside_.string(), "Demo.mp4").substr(0, 13), "!File error: ");
  EXPECT_FALSE(fs::exists(outside_)) << "the folder is not made again";
}

TEST_F(ExportCommands, SaveExportFileWritesWhereTheUserChoseInTheSavePanel) {
  const Headers named = {{"x-file-name", "Report.PDF"}};
  // Header and body are both acceptable here, so the window label alone causes the refusal.
  EXPECT_EQ(raw("save_export_file", named, "pdf", "recorder"), "!Only the Vantorix window can do that");
  EXPECT_EQ(raw("save_export_file", {}, "pdf"), "!Missing x-file-name");
  EXPECT_EQ(raw("save_export_file", {{"x-file-name", "movie.mp4"}}, ""), "!Vantorix can't save that kind of file")
      << "the name is checked before the body";
  EXPECT_EQ(raw("save_export_file", named, ""), "!The image is empty");
  EXPECT_EQ(CommandHarness::marked_text(harness_.call("save_export_file", R"({})")), "!Missing x-file-name");
  // This count has to stay at zero through all the refusals above, so that nobody is asked for a
  // place before the request is known to be usable.
  EXPECT_TRUE(dialogs_->save_panels().empty()) << "refused before any panel";

  const fs::path downloads = home_.home() / "Downloads";
  fs::create_directories(downloads);
  // The older file makes the proposed name differ from the one sent: Report.PDF is taken in
  // Downloads, so the panel offers "Report 2.PDF".
  write_file_text(downloads / "Report.PDF", "older");
  EXPECT_EQ(raw("save_export_file", named, "pdf"), "null") << "cancelled";
  ASSERT_EQ(dialogs_->save_panels().size(), 1U);
  const auto panel = dialogs_->save_panels()[0];
  EXPECT_EQ(panel.start_folder, downloads);
  EXPECT_EQ(panel.proposed_name, "Report 2.PDF");
  ASSERT_EQ(panel.filters.size(), 1U);
  EXPECT_EQ(panel.filters[0].title, "PDF");
  // The filter takes its extension from the file name with the capitals kept.
  EXPECT_EQ(panel.filters[0].extensions, std::vector<std::string>{"PDF"});

  dialogs_->choose_next(outside_ / "Chosen name.pdf");
  // Unlike save_export, this command does not refuse a name with encoded separators. It decodes
  // the name and proposes the last part, "notes.txt", and the file goes where the panel's answer
  // says.
  EXPECT_EQ(raw("save_export_file", {{"x-file-name", "..%2F..%2Fnotes.txt"}}, "text"),
            quoted(outside_ / "Chosen name.pdf"));
  EXPECT_EQ(dialogs_->save_panels()[1].proposed_name, "notes.txt");
  EXPECT_EQ(read_file_text(outside_ / "Chosen name.pdf"), "text");

  dialogs_->choose_unusable_next("a remote place");
  // An unusable place gets a prefix before the panel's text, while the failed panel below is
  // reported in its own words.
  EXPECT_EQ(raw("save_export_file", named, "pdf"), "!Unusable location: a remote place");
  dialogs_->fail_next("the panel crashed");
  EXPECT_EQ(raw("save_export_file", named, "pdf"), "!the panel crashed");
}

// Adds a recording and helpers for composed frames. The base constructor has already made the
// library folder and registered the states when this one runs.
class ComposedExport : public ExportCommands {
 protected:
  // A 4 × 2 recording in the library whose picture k has luma 16 + k, shown at 10 fps.
  ComposedExport() {
    // The contents do not matter, because the pictures come from the fake. The file has to exist
    // so that fs::canonical can resolve it below.
    write_file_text(recording_, "video");
    // open_export_recording accepts files inside opened folders, so without this the recording
    // would be refused.
    EXPECT_TRUE(harness_.opened_folders().open_folder(root_));
    // Registered under the resolved path, so a recording opened by another spelling, such as one
    // with "." in it, still finds its pictures.
    pictures_->add(fs::canonical(recording_), {4, 2, 10, 50});
  }

  // Starts a 4 × 2 encoding at 10 fps with an audio bitrate of 0 and returns its id, which the
  // other helpers need.
  std::string begin() {
    const std::string begun =
        call("begin_export_encoding",
             R"({"format":"mp4","width":4,"height":2,"fps":10,"videoBitrate":100000,"audioBitrate":0})");
    EXPECT_EQ(begun.front(), '"') << begun;
    // Strips the quotes of the JSON string. The check above does not stop the test, so after a
    // failure this would return part of the error text.
    return begun.substr(1, begun.size() - 2);
  }
  std::string open(const std::string& id, const fs::path& file) {
    return call("open_export_recording", R"({"id":")" + id + R"(","path":)" + quoted(file) + "}");
  }
  // A layer of luma `luma` and neutral chroma, of `size` bytes (a 4 × 2 frame's are 12).
  std::string layer(const std::string& id, int index, char luma, std::size_t size = 12) {
    // A 4 × 2 frame has 8 luma bytes followed by 2 + 2 chroma bytes at half resolution, 12 in all.
    // Everything starts at 128, the neutral chroma value, and the first 8 bytes are then
    // overwritten. The min keeps the fill inside the buffer for a smaller size.
    std::string planes(size, '\x80');
    std::fill_n(planes.begin(), std::min<std::size_t>(size, 8), luma);
    return raw("add_export_layer", {{"x-encoding-id", id}, {"x-layer-index", std::to_string(index)}}, planes);
  }
  // Frame 0 is sent as the key frame. source_us is the time in the recording in microseconds, and
  // placement is JSON text that goes in unquoted.
  std::string frame(const std::string& id, int index, int source_us, int under, const std::string& placement) {
    return call("add_export_composed_frame", R"({"id":")" + id + R"(","index":)" + std::to_string(index) +
                                                  R"(,"keyFrame":)" + (index == 0 ? "true" : "false") +
                                                  R"(,"sourceUs":)" + std::to_string(source_us) +
                                                  R"(,"underLayer":)" + std::to_string(under) +
                                                  R"(,"placement":)" + placement + "}");
  }

  fs::path recording_ = root_ / "screen.mp4";
  const std::string whole_ = R"({"picture":{"x":0,"y":0,"width":4,"height":2}})";
  // Places the picture in the right two of the four columns, so the layer underneath stays visible
  // on the left.
  const std::string right_half_ = R"({"picture":{"x":2,"y":0,"width":2,"height":2}})";
};

TEST_F(ComposedExport, FramesShowThePictureOfTheirTimeOverTheirLayerInFrameOrder) {
  const std::string id = begin();
  EXPECT_EQ(open(id, root_ / "." / "screen.mp4"), "null");
  EXPECT_EQ(layer(id, 0, 'A'), "null");
  EXPECT_EQ(frame(id, 0, 0, 0, right_half_), "null");
  EXPECT_EQ(layer(id, 1, 'B'), "null");
  // Frame 2 names layer 1 before frame 1 has used layer 0. Layer 0 must therefore survive until
  // frame 1 is composed, so old layers go in frame order and not in order of arrival.
  EXPECT_EQ(frame(id, 2, 400'000, 1, right_half_), "null") << "held until frame 1 arrives";
  // At 10 fps a picture lasts 100,000 µs, so 250,000 falls in picture 2, with luma 18. This frame
  // fills the gap, and the held frame 2 follows it.
  EXPECT_EQ(frame(id, 1, 250'000, 0, whole_), "null");
  ASSERT_EQ(encoders_->files().size(), 1U);
  const auto file = encoders_->files()[0];
  // The first luma of each frame: the layer where the picture is on the right, else picture 2.
  EXPECT_EQ(file.frame_marks, (std::vector<std::uint8_t>{'A', 16 + 2, 'B'}));
  // This is frame 2: 400,000 µs gives picture 4, with luma 20. Each row has two bytes of layer B
  // and two of the picture, followed by four neutral chroma bytes.
  EXPECT_EQ(file.last_frame, (std::vector<std::uint8_t>{'B', 'B', 20, 20, 'B', 'B', 20, 20, 128, 128, 128, 128}));
  // An overlay over the picture: opaque white on the left two columns of the top row.
  const std::string white(2 * 4, '\xff');
  // The body holds four bytes per pixel, 2 × 1 × 4 = 8. Overlays are numbered apart from the
  // layers under the picture: overlay 0 is in place here, yet underLayer 0 is unknown further
  // down.
  EXPECT_EQ(raw("add_export_overlay", {{"x-encoding-id", id}, {"x-layer-index", "0"}, {"x-layer-x", "0"}, {"x-layer-y", "0"},
                                       {"x-layer-width", "2"}, {"x-layer-height", "1"}}, white),
            "null");
  EXPECT_EQ(call("add_export_composed_frame", R"({"id":")" + id + R"(","index":3,"keyFrame":false,"sourceUs":0,)" +
                                                   R"("underLayer":1,"overLayer":0,"placement":)" + whole_ + "}"),
            "null");
  // Time 0 gives picture 0, with luma 16, over the whole frame. The overlay turns the first two
  // bytes into 235, which is white in video range. The first chroma sample covers a 2 × 2 block
  // that is half overlay and comes out as 127.
  EXPECT_EQ(encoders_->files()[0].last_frame,
            (std::vector<std::uint8_t>{235, 235, 16, 16, 16, 16, 16, 16, 127, 128, 128, 128}));
  // Frame 2 used layer 1: layer 0 is gone.
  EXPECT_EQ(frame(id, 4, 500'000, 0, whole_), "!" + std::string(library::kUnknownLayer));
  // The refused frame fails the whole encoding: finishing repeats that error and gives no file.
  EXPECT_EQ(call("finish_export_encoding", R"({"id":")" + id + R"("})"), "!" + std::string(library::kUnknownLayer));
}

TEST_F(ComposedExport, TheCamerasPictureOfTheSameTimeGoesOverTheScreensWhereTheFrameShowsIt) {
  // The camera's own recording shows one picture a second: at 0.25 s its picture 0 (luma 16).
  const fs::path camera = root_ / "camera.mp4";
  write_file_text(camera, "video");
  pictures_->add(fs::canonical(camera), {4, 2, 1, 5});
  const std::string id = begin();
  EXPECT_EQ(open(id, recording_), "null");
  EXPECT_EQ(layer(id, 0, 'A'), "null");
  const auto with_camera = [&](int index) {
    return call("add_export_composed_frame", R"({"id":")" + id + R"(","index":)" + std::to_string(index) +
                                                  R"(,"keyFrame":false,"sourceUs":250000,"underLayer":0,"placement":)" +
                                                  whole_ + R"(,"camera":)" + right_half_ + "}");
  };
  // This encoding opened the screen's recording alone, so a frame that places a camera is refused.
  EXPECT_EQ(with_camera(0), "!" + std::string(library::kNoCameraOpened));

  // Starts a fresh encoding, because a refused frame makes the first one unusable.
  const std::string second = begin();
  EXPECT_EQ(open(second, recording_), "null");
  // An unknown layer name is refused without harming the encoding: the same id opens the camera
  // right after.
  EXPECT_EQ(call("open_export_recording", R"({"id":")" + second + R"(","path":)" + quoted(camera) + R"(,"layer":"face"})"),
            "!Unknown export recording: face");
  EXPECT_EQ(call("open_export_recording", R"({"id":")" + second + R"(","path":)" + quoted(camera) + R"(,"layer":"camera"})"),
            "null");
  EXPECT_EQ(layer(second, 0, 'A'), "null");
  EXPECT_EQ(call("add_export_composed_frame", R"({"id":")" + second + R"(","index":0,"keyFrame":true,"sourceUs":250000,)" +
                                                   R"("underLayer":0,"placement":)" + whole_ + R"(,"camera":)" +
                                                   right_half_ + "}"),
            "null");
  // The screen at 0.25 s is picture 2, luma 18, and covers layer A completely. The camera's
  // picture 0, luma 16, then replaces the right two columns in both rows.
  EXPECT_EQ(encoders_->files()[1].last_frame,
            (std::vector<std::uint8_t>{18, 18, 16, 16, 18, 18, 16, 16, 128, 128, 128, 128}));

  // The camera's shadow lies over the screen's picture and under the camera's.
  const auto shadow = [&](const std::string& kind) {
    // Two opaque black pixels at x = 1, so the shadow covers columns 1 and 2 of the top row. The
    // string is built from a character list because it contains NUL bytes.
    return raw("add_export_overlay", {{"x-encoding-id", second}, {"x-layer-index", "0"}, {"x-layer-x", "1"},
                                      {"x-layer-y", "0"}, {"x-layer-width", "2"}, {"x-layer-height", "1"},
                                      {"x-layer-kind", kind}},
               std::string{0, 0, 0, '\xff', 0, 0, 0, '\xff'});
  };
  EXPECT_EQ(shadow("beneath"), "!Invalid x-layer-kind");
  EXPECT_EQ(shadow("camera-shadow"), "null");
  EXPECT_EQ(call("add_export_composed_frame", R"({"id":")" + second + R"(","index":1,"keyFrame":false,"sourceUs":250000,)" +
                                                   R"("underLayer":0,"placement":)" + whole_ + R"(,"camera":)" +
                                                   right_half_ + R"(,"cameraShadow":0})"),
            "null");
  // Compared with the frame before, column 1 of the top row falls from 18 to 16, the luma of
  // black. Column 2 lies under the camera, whose picture also has luma 16, and the bottom row is
  // unchanged.
  EXPECT_EQ(encoders_->files()[1].last_frame,
            (std::vector<std::uint8_t>{18, 16, 16, 16, 18, 18, 16, 16, 128, 128, 128, 128}));
}

TEST_F(ComposedExport, ARecordingOutsideTheOpenedFoldersAMissingLayerOrOneOfAnotherSizeFail) {
  const std::string outside = begin();
  // The file does not exist at this point. It is made just below, and the answer stays the same.
  EXPECT_EQ(open(outside, outside_ / "screen.mp4"), "!" + std::string(app::web_shell::kNotAnOpenedFile));
  write_file_text(outside_ / "screen.mp4", "video");
  pictures_->add(fs::canonical(outside_ / "screen.mp4"), {4, 2, 10, 50});
  // The path begins with the opened folder but climbs out of it: two steps up is the home, and
  // "Chosen" there was not opened. The check therefore has to look at the resolved path and not at
  // its beginning.
  EXPECT_EQ(open(outside, root_ / ".." / ".." / "Chosen" / "screen.mp4"),
            "!" + std::string(app::web_shell::kNotAnOpenedFile));
  EXPECT_EQ(layer(outside, 0, 'A'), "null");
  // A refused open leaves the encoding alive but without a recording, so the layer is accepted and
  // the frame fails.
  EXPECT_EQ(frame(outside, 0, 0, 0, whole_), "!" + std::string(library::kNoRecordingOpened));

  const std::string missing = begin();
  EXPECT_EQ(open(missing, recording_), "null");
  // No layer was added to this encoding, so number 7 cannot be found.
  EXPECT_EQ(frame(missing, 0, 0, 7, whole_), "!" + std::string(library::kUnknownLayer));

  const std::string sized = begin();
  // One byte short of the 12 that a 4 × 2 frame needs.
  EXPECT_EQ(layer(sized, 0, 'A', 11), "!" + std::string(library::kLayerWrongSize));
  EXPECT_EQ(frame(sized, 0, 0, 0, R"({"picture":{"x":0}})").front(), '!');
}

}  // namespace
}  // namespace vantorix::app::commands

namespace vantorix::app::commands {
namespace {

TEST_F(ExportCommands, AnEncodingTakesNumberedFramesAndSoundAndAnswersTheFile) {
  const std::string begun =
      call("begin_export_encoding",
           R"({"format":"webm","width":2,"height":2,"fps":30,"videoBitrate":100000,"audioBitrate":96000})");
  ASSERT_EQ(begun.front(), '"') << begun;
  const std::string id = begun.substr(1, begun.size() - 2);
  // A 2 × 2 frame is 4 luma bytes and 2 chroma bytes.
  const std::string frame(6, '\x10');
  // Frame 1 is sent ahead of frame 0 on purpose. The key-frame list checked below still starts
  // with frame 0's true, so the encoder received them by number.
  EXPECT_EQ(raw("add_export_frame", {{"x-encoding-id", id}, {"x-frame-index", "1"}, {"x-key-frame", "0"}}, frame),
            "null");
  EXPECT_EQ(raw("add_export_frame", {{"x-encoding-id", id}, {"x-frame-index", "0"}, {"x-key-frame", "1"}}, frame),
            "null");
  // A bad index is refused without failing the encoding, which goes on to take sound and finish.
  EXPECT_EQ(raw("add_export_frame", {{"x-encoding-id", id}, {"x-frame-index", "-1"}}, frame), "!Invalid x-frame-index");
  EXPECT_EQ(raw("add_export_audio", {{"x-encoding-id", id}, {"x-chunk-index", "0"}}, std::string(8, '\0')), "null");
  // The reply is the fake encoder's file as it stands, so it is not quoted like a JSON string.
  EXPECT_EQ(call("finish_export_encoding", R"({"id":")" + id + R"("})"), "frames 2");
  ASSERT_EQ(encoders_->files().size(), 1U);
  EXPECT_EQ(encoders_->files()[0].settings.container, platform::ExportContainer::Webm);
  EXPECT_EQ(encoders_->files()[0].key_frames, (std::vector<bool>{true, false}));
  EXPECT_EQ(call("begin_export_encoding",
                 R"({"format":"avi","width":2,"height":2,"fps":30,"videoBitrate":1,"audioBitrate":0})"),
            "!Unknown export format: avi");
}

}  // namespace
}  // namespace vantorix::app::commands
