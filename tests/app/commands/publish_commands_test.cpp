/*
 * Drives the publish and side-file commands through CommandHarness against a project folder in a
 * temporary home, then checks the reply, project.json and the files on disk. The fixture seeds a
 * project at edit revision 4 holding a version at revision 2, and a render is taken from begin to
 * finish or fail against those numbers. What one command leaves for the next is read back from
 * project.json, which stored() parses afresh. JSON commands go through call, raw-body commands
 * through call_raw with headers. Replies come back as marked text: a refusal starts with '!', a
 * success with the '{' of a library entry.
 */
#include "app/commands/publish_commands.h"

#include "common/json/json.h"
#include "library/project/library.h"
#include "library/project/project.h"
#include "library/project/project_store.h"
#include "platform/fake/fake_trash.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/row_signature.h"
#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using test_support::CommandHarness;
using test_support::read_file_text;
using test_support::write_file_text;
using Headers = std::vector<std::pair<std::string, std::string>>;

// Also the stem of the project's folder name, see folder_. The refused ids in the tests below,
// such as "abc", are answered with "Unknown project".
constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr std::string_view kVersion = "v-abc123";

class PublishCommands : public ::testing::Test {
 protected:
  // Leaves the main edit and its version on different revisions, 4 and 2, so a test can tell which
  // of the two a command compared against. No publish state is set, so tests that need a render
  // under way call begin themselves.
  PublishCommands() {
    fs::create_directories(folder_);
    // The same path that trash_ was built with.
    fs::create_directories(home_.data_home() / "Trash");
    harness_.states().manage(library::Library(root_, trash_));
    library::Project project;
    project.schema = library::kProjectSchema;
    project.version = 1;
    project.id = kId;
    project.title = "Demo";
    project.created_at = 5;
    // Far below any real clock value, so a save that stamps the current time shows up as
    // updated_at no longer being 6.
    project.updated_at = 6;
    project.mode = library::kModeScreen;
    project.status = library::kStatusReady;
    project.edit_revision = 4;
    library::ProjectVersion version;
    version.id = kVersion;
    version.name = "Short cut";
    version.kind = library::kVersionKindVersion;
    version.edit_revision = 2;
    project.versions.push_back(version);
    put(project);
  }

  // Overwrites project.json without going through a command. Tests use it to play an edit saved by
  // someone else during a render, or to plant a record that the commands have to cope with.
  void put(const library::Project& project) {
    write_file_text(folder_ / "project.json", library::serialize_project_pretty(project));
  }
  // Reads the file on each call, so it shows what a command really saved. The parse result is
  // dereferenced unchecked: project.json must hold a readable project whenever this is called.
  library::Project stored() const { return *library::parse_project_json(project_json()); }
  // The raw text, for checks that a refused command left the file the same byte for byte,
  // timestamps included.
  std::string project_json() const { return read_file_text(folder_ / "project.json"); }
  // Needs a project with at least one version; the fixture adds exactly one. The reference points
  // into the project passed in, so it goes stale when that object is destroyed or assigned again.
  library::ProjectVersion& version_of(library::Project& project) const { return project.versions.front(); }

  std::string call(std::string name, const std::string& arguments) {
    return CommandHarness::marked_text(harness_.call(std::move(name), arguments));
  }
  // `version` is spliced in as raw JSON, so a string id has to bring its own quotes, as in
  // R"("main")". The default is the JSON null, which addresses the main edit.
  std::string begin(std::uint64_t revision, std::string version = "null") {
    return call("begin_publish", R"({"id":")" + std::string(kId) + R"(","editRevision":)" + std::to_string(revision) +
                                     R"(,"versionId":)" + version + "}");
  }
  std::string fail(std::uint64_t revision, const std::string& message, std::string version = "null") {
    // The message is free text and goes through to_compact, which quotes and escapes it; the
    // version is spliced in raw, as in begin.
    return call("fail_publish", R"({"id":")" + std::string(kId) + R"(","editRevision":)" + std::to_string(revision) +
                                    R"(,"message":)" + json::to_compact(message) + R"(,"versionId":)" + version + "}");
  }
  // finish_publish with the four required headers, changed or extended by `extra` (an empty
  // value in `removed` drops a header).
  std::string finish(std::string revision, std::string mime_type, std::string body, const Headers& extra = {},
                     const std::set<std::string>& removed = {}) {
    // The revision is passed as text, not as a number, so that tests can send forms such as "+4",
    // "4.0" or an empty string.
    Headers headers = {{"x-project-id", std::string(kId)},
                       {"x-edit-revision", std::move(revision)},
                       {"x-duration-ms", "1234.5"},
                       {"x-mime-type", std::move(mime_type)}};
    // Dropping comes before appending, so a header named in both `removed` and `extra` is
    // replaced. With {"x-duration-ms", "-3"} in `extra` and the name in `removed`, the request
    // carries just "-3"; in the other order the new value would be erased too.
    std::erase_if(headers, [&](const auto& header) { return removed.contains(header.first); });
    headers.insert(headers.end(), extra.begin(), extra.end());
    return CommandHarness::marked_text(harness_.call_raw("finish_publish", headers, std::move(body)));
  }
  // Sends the headers exactly as given, with no defaults, so a test can leave out any of them.
  std::string write_file(const Headers& headers, std::string body) {
    return CommandHarness::marked_text(harness_.call_raw("write_project_file", headers, std::move(body)));
  }
  // The names of the project folder's files that publishing made.
  std::set<std::string> published_files(const fs::path& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      // Matching on the prefix also catches leftovers such as a partial file or a directory of
      // that name. The search does not go into subfolders, so a version's files are seen only when
      // its own folder is passed; a folder that does not exist makes the iterator throw.
      if (name.starts_with("published")) names.insert(name);
    }
    return names;
  }

  // Members are initialized in this order, and root_, folder_ and trash_ are each built from ones
  // above them, so home_ has to stay first. Destruction runs the other way: the harness and its
  // library go before the temporary home.
  test_support::TemporaryHome home_;
  fs::path root_ = home_.home() / "Videos" / "Vantorix";
  fs::path folder_ = root_ / (std::string(kId) + ".vantorix");
  std::shared_ptr<platform::fake::FakeTrash> trash_ =
      std::make_shared<platform::fake::FakeTrash>(home_.data_home() / "Trash");
  CommandHarness harness_{publish_commands()};
};

// Pins the whole table as text, order included: adding, removing or reordering a command, a
// parameter or a header fails here until the expected rows are updated as well.
TEST_F(PublishCommands, RowsFollowTheCommandTable) {
  const std::vector<std::string> expected = {
      "begin_publish in place: Library id editRevision versionId?",
      "fail_publish in place: Library id editRevision message versionId?",
      "finish_publish in place: Library <raw body> [x-project-id] [x-edit-revision] [x-duration-ms] [x-mime-type] "
      "[x-audio-ranges] [x-version-id]",
      "write_project_file in place: Library <raw body> [x-project-id] [x-file-name] [x-version-id]",
  };
  std::vector<std::string> rows;
  for (const auto& row : publish_commands()) rows.push_back(test_support::row_signature(row));
  EXPECT_EQ(rows, expected);
}

TEST_F(PublishCommands, ACycleRendersThenStoresTheFileForTheRevision) {
  // Starts from an old failure, so that the null publishError in begin's reply proves it was
  // cleared rather than unset from the start.
  auto seeded = stored();
  seeded.publish_status = "error";
  seeded.publish_error = "an earlier failure";
  put(seeded);

  const std::string begun = begin(4);
  ASSERT_EQ(begun.front(), '{') << begun;
  auto entry = json::parse(begun);
  EXPECT_EQ(entry->find("publishStatus")->as_string(), "rendering");
  EXPECT_EQ(entry->find("publishingRevision")->to_u64(), 4U);
  EXPECT_TRUE(entry->find("publishError")->is_null());
  EXPECT_EQ(entry->find("dir")->as_string(), folder_.string());
  // Starting a render is itself a save and moves the timestamp.
  EXPECT_NE(stored().updated_at, 6U);

  // The first range is cut at 0 and overlaps the second, so -5 to 100 and 50 to 200 are stored as
  // the single range 0 to 200. The third lasts half a millisecond and leaves no entry.
  const std::string ranges = R"([{"startMs":-5,"endMs":100},{"startMs":50,"endMs":200},{"startMs":300,"endMs":300.5}])";
  // A leading plus sign is accepted: "+4" counts as revision 4.
  const std::string finished = finish("+4", "video/mp4", "rendered bytes", {{"x-audio-ranges", ranges}});
  ASSERT_EQ(finished.front(), '{') << finished;
  EXPECT_EQ(read_file_text(folder_ / "published.mp4"), "rendered bytes");

  const auto project = stored();
  ASSERT_TRUE(project.published);
  EXPECT_EQ(project.published->file, "published.mp4");
  EXPECT_EQ(project.published->mime_type, "video/mp4");
  EXPECT_EQ(project.published->edit_revision, 4U);
  // The header carries a fraction and the record whole milliseconds: 1234.5 is rounded up to 1235.
  EXPECT_EQ(project.published->duration_ms, 1235U);
  EXPECT_EQ(project.published->size_bytes, 14U);
  // The timestamp is in milliseconds; a current time in seconds would be about a thousand times
  // smaller and fail this.
  EXPECT_GT(project.published->created_at, 1'600'000'000'000U);
  ASSERT_TRUE(project.published->audio_ranges);
  ASSERT_EQ(project.published->audio_ranges->size(), 1U);
  EXPECT_EQ(project.published->audio_ranges->front().start_ms, 0);
  EXPECT_EQ(project.published->audio_ranges->front().end_ms, 200);
  EXPECT_EQ(project.publish_status, "ready");
  EXPECT_FALSE(project.publishing_revision);
  EXPECT_FALSE(project.publish_error);
  // The entry's size covers the folder's files, here the video and project.json. Comparing with
  // the size on disk now shows it was taken after the record was saved in its final form.
  EXPECT_EQ(json::parse(finished)->find("sizeBytes")->to_u64(),
            fs::file_size(folder_ / "published.mp4") + fs::file_size(folder_ / "project.json"));

  // Without the header no ranges are stored; an empty list is stored as one.
  ASSERT_EQ(finish("4", "video/mp4", "again").front(), '{');
  // No begin came before this finish: the project was "ready", and a matching edit revision was
  // enough.
  EXPECT_FALSE(stored().published->audio_ranges);
  ASSERT_EQ(finish("4", "video/mp4", "again", {{"x-audio-ranges", "[]"}}).front(), '{');
  // Comparing the optional with an empty vector holds only when the optional has a value, so this
  // tells an empty list from the absent one above.
  EXPECT_EQ(stored().published->audio_ranges, std::vector<library::SourceRange>());
}

// Follows the sequence a caller goes through when the user edits during a render: finish is
// refused and writes nothing, the caller reports the refusal through fail, and a new begin with
// the new revision clears the error.
TEST_F(PublishCommands, ARevisionThatMovedOnIsRefusedAndTheFailureIsRecorded) {
  const std::string before = project_json();
  EXPECT_EQ(begin(3), "!The project changed. Try publishing again.");
  EXPECT_EQ(project_json(), before) << "a refused begin writes nothing";

  ASSERT_EQ(begin(4).front(), '{');
  auto edited = stored();  // an edit saved while the render runs
  edited.edit_revision = 5;
  put(edited);
  // Taken after the edit, so it holds edit revision 5 beside a publishing revision of still 4.
  const std::string rendering = project_json();

  const std::string refusal = finish("4", "video/mp4", "stale render");
  EXPECT_EQ(refusal, "!The project changed while rendering. Publish again to include the latest edits.");
  EXPECT_EQ(project_json(), rendering);
  EXPECT_TRUE(published_files(folder_).empty());

  // Accepted with 4 although the edit is at 5, because fail goes by the revision being rendered,
  // not by the current one. substr(1) removes the '!' that the harness put in front of the
  // message.
  ASSERT_EQ(fail(4, refusal.substr(1)).front(), '{');
  const auto project = stored();
  EXPECT_EQ(project.publish_status, "error");
  EXPECT_EQ(project.publish_error, refusal.substr(1));
  EXPECT_FALSE(project.publishing_revision);

  // The interface publishes again with the revision the edit has now.
  ASSERT_EQ(begin(5).front(), '{');
  EXPECT_FALSE(stored().publish_error);
  ASSERT_EQ(finish("5", "video/mp4", "fresh render").front(), '{');
  EXPECT_EQ(stored().published->edit_revision, 5U);
}

TEST_F(PublishCommands, AFailureCountsOnlyForTheRevisionBeingRendered) {
  ASSERT_EQ(begin(4).front(), '{');
  auto before = stored();
  // Revision 3 is not the one being rendered, so the call succeeds but must not end the render of
  // revision 4.
  ASSERT_EQ(fail(3, "old render failed").front(), '{');
  auto after = stored();
  EXPECT_NE(after.updated_at, before.updated_at) << "saved even though nothing else changed";
  // With the one expected difference evened out, comparing whole records proves that no other
  // field moved.
  after.updated_at = before.updated_at;
  EXPECT_EQ(after, before);

  std::string long_message;
  // Makes 600 characters in 1200 bytes. A limit of 500 characters keeps 1000 bytes; a limit
  // counted in bytes would keep only 250 characters.
  for (int i = 0; i < 600; ++i) long_message += "\xC3\xA9";  // é, two bytes each
  ASSERT_EQ(fail(4, long_message).front(), '{');
  const auto failed = stored();
  EXPECT_EQ(failed.publish_status, "error");
  EXPECT_EQ(failed.publish_error, long_message.substr(0, 1000)) << "500 characters, not bytes";
  EXPECT_FALSE(failed.publishing_revision);

  // The failure above cleared the publishing revision, so this 4 matches nothing and the first
  // message stays.
  EXPECT_EQ(fail(4, "again").front(), '{');
  EXPECT_EQ(stored().publish_error, failed.publish_error) << "no render is under way any more";
}

TEST_F(PublishCommands, RequestsAreCheckedInOrderBeforeAnythingIsWritten) {
  // Puts a render under way first, so the final comparison also shows that no refusal ended it.
  ASSERT_EQ(begin(4).front(), '{');
  const std::string before = project_json();
  struct Case {
    std::string revision;
    std::string mime_type;
    std::string body;
    Headers extra;
    std::set<std::string> removed;
    std::string expected;
  };
  // Each row spoils one part of a request that is otherwise complete. A project id outside ASCII
  // is reported as missing, while "-7", "" and "4.0" are present but not whole numbers from 0 up,
  // so they are invalid. A badly formed version id gets "Invalid version"; a well-formed one that
  // the project lacks gets "Version not found".
  const std::vector<Case> cases = {
      {"4", "video/mp4", "v", {}, {"x-project-id"}, "!Missing x-project-id"},
      {"4", "video/mp4", "v", {{"x-project-id", "\xC3\xA9"}}, {"x-project-id"}, "!Missing x-project-id"},
      {"4", "video/mp4", "v", {}, {"x-edit-revision"}, "!Missing x-edit-revision"},
      {"-7", "video/mp4", "v", {}, {}, "!Invalid edit revision"},
      {"", "video/mp4", "v", {}, {}, "!Invalid edit revision"},
      {"4.0", "video/mp4", "v", {}, {}, "!Invalid edit revision"},
      {"4", "video/mp4", "v", {}, {"x-duration-ms"}, "!Missing x-duration-ms"},
      {"4", "video/mp4", "v", {{"x-duration-ms", "abc"}}, {"x-duration-ms"}, "!Invalid duration"},
      {"4", "video/mp4", "v", {{"x-duration-ms", "12 ms"}}, {"x-duration-ms"}, "!Invalid duration"},
      {"4", "video/mp4", "v", {}, {"x-mime-type"}, "!Missing x-mime-type"},
      {"4", "video/mp4", "v", {{"x-audio-ranges", "[1,2]"}}, {}, "!Invalid audio ranges"},
      {"4", "video/mp4", "v", {{"x-audio-ranges", R"({"startMs":0,"endMs":1})"}}, {}, "!Invalid audio ranges"},
      {"4", "video/mp4", "", {}, {}, "!The rendered video is empty"},
      {"4", "video/mp4", "v", {{"x-project-id", "abc"}}, {"x-project-id"}, "!Unknown project"},
      {"4",
       "video/mp4",
       "v",
       {{"x-project-id", "../../etc/passwd/0f8fad5b-d9cb-469f"}},
       {"x-project-id"},
       "!Unknown project"},
      {"4", "video/mp4", "v", {{"x-version-id", "v-ABC123"}}, {}, "!Invalid version"},
      {"4", "video/mp4", "v", {{"x-version-id", "../v-abc123"}}, {}, "!Invalid version"},
      {"4",
       "video/mp4",
       "v",
       {{"x-version-id", "v-zzzzzz"}},
       {},
       "!Version not found: v-zzzzzz. list_versions lists this project's versions."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(finish(c.revision, c.mime_type, c.body, c.extra, c.removed), c.expected) << c.expected;
  }
  EXPECT_EQ(CommandHarness::marked_text(harness_.call("finish_publish", R"({"id":"x"})")), "!Missing x-project-id")
      << "a JSON call has none of the headers";
  EXPECT_EQ(project_json(), before);
  EXPECT_TRUE(published_files(folder_).empty());
  // Refusals for a version must not leave its folder behind either.
  EXPECT_FALSE(fs::exists(folder_ / "versions"));

  // An optional header holding a byte that is not visible ASCII counts as absent.
  ASSERT_EQ(finish("4", "video/mp4", "main render", {{"x-version-id", "v-abc\xC3\xA9"}, {"x-duration-ms", "-3"}},
                   {"x-duration-ms"})
                .front(),
            '{');
  EXPECT_EQ(stored().published->duration_ms, 0U) << "a negative duration is 0";
  EXPECT_EQ(read_file_text(folder_ / "published.mp4"), "main render");
}

TEST_F(PublishCommands, EachMediaTypeNamesTheFileAndReplacesTheOtherFormat) {
  struct Step {
    std::string mime_type;
    std::string file;
    std::string stored_type;
  };
  // The steps share one folder, so each has to clear away the file of the one before. Parameters
  // after the ';' are dropped from the stored type. Matching is case-sensitive: "VIDEO/WEBM" is
  // not recognized and, like an empty type, gets the .mp4 name, while the type is stored as sent.
  const std::vector<Step> steps = {
      {"video/webm;codecs=vp9", "published.webm", "video/webm"},
      {"VIDEO/WEBM", "published.mp4", "VIDEO/WEBM"},
      {"video/quicktime", "published.mov", "video/quicktime"},
      {"", "published.mp4", ""},
      {"video/mp4", "published.mp4", "video/mp4"},
  };
  int n = 0;
  for (const auto& step : steps) {
    // A different body each time: the last two steps both write published.mp4, so only the content
    // shows that the second replaced the first.
    const std::string body = "render " + std::to_string(++n);
    ASSERT_EQ(finish("4", step.mime_type, body).front(), '{') << step.mime_type;
    EXPECT_EQ(published_files(folder_), std::set<std::string>{step.file}) << step.mime_type;
    EXPECT_EQ(read_file_text(folder_ / step.file), body) << step.mime_type;
    EXPECT_EQ(stored().published->file, step.file);
    EXPECT_EQ(stored().published->mime_type, step.stored_type);
  }
}

TEST_F(PublishCommands, OnlyFilesThatPublishingNamedAreEverRemoved) {
  // Records written by hand or by another build may name any file; none of those goes.
  const std::vector<std::string> foreign = {"screen.mp4", "../outside.mp4", "versions/v-abc123/published.mp4",
                                            "published.mp4.part"};
  fs::create_directories(folder_ / "versions" / kVersion);
  for (const auto& name : foreign) {
    write_file_text(folder_ / name, "keep me");
    auto project = stored();
    // Plants a record that claims the foreign file as the published one, which makes it the
    // candidate for removal when the next render lands.
    project.published = library::PublishedFile{name, "video/mp4", 4, 1, 7, 1, std::nullopt, {}};
    put(project);
    // Publishing as webm gives the new file a name that differs from all of the planted ones, so a
    // survivor was spared and not merely overwritten.
    ASSERT_EQ(finish("4", "video/webm", "new").front(), '{') << name;
    EXPECT_EQ(read_file_text(folder_ / name), "keep me") << name;
    fs::remove(folder_ / "published.webm");
  }
}

TEST_F(PublishCommands, TheRecordAlwaysNamesAFileThatExists) {
  ASSERT_EQ(finish("4", "video/mp4", "first").front(), '{');
  ASSERT_EQ(begin(4).front(), '{');

  // The new file cannot be written: nothing is recorded, the render stays under way.
  fs::create_directory(folder_ / "published.webm");
  // The directory just made occupies the target name, which makes writing the new video fail.
  const std::string before = project_json();
  // The prefix "!File error: " is 13 characters long; the text after it comes from the failure and
  // is not pinned.
  EXPECT_EQ(finish("4", "video/webm", "second").substr(0, 13), "!File error: ");
  EXPECT_EQ(project_json(), before);
  EXPECT_EQ(stored().publish_status, "rendering");
  EXPECT_EQ(read_file_text(folder_ / "published.mp4"), "first");
  // Clears the way, so that the next finish can write its video and fails at saving the record.
  fs::remove(folder_ / "published.webm");

  // The record cannot be saved (its id is not a project id): the new file goes again, the old stays.
  auto broken = stored();
  broken.id = "abc";
  put(broken);
  EXPECT_EQ(finish("4", "video/webm", "second"), "!Unknown project");
  // A webm file here would mean the new video was left without a record; a missing mp4 would mean
  // the old one went before the new record was saved.
  EXPECT_EQ(published_files(folder_), std::set<std::string>{"published.mp4"});
  EXPECT_EQ(read_file_text(folder_ / "published.mp4"), "first");
}

TEST_F(PublishCommands, AVersionPublishesIntoItsOwnFolder) {
  const std::string version = R"(")" + std::string(kVersion) + R"(")";
  // Revision 4 is current for the main edit, but the version is at 2, and with a version id that
  // is the number that counts.
  EXPECT_EQ(begin(4, version), "!The version changed. Try publishing again.");
  EXPECT_EQ(begin(2, R"("v-zzzzzz")"), "!Version not found: v-zzzzzz. list_versions lists this project's versions.");
  ASSERT_EQ(begin(2, version).front(), '{');
  auto project = stored();
  EXPECT_EQ(version_of(project).publish_status, "rendering");
  EXPECT_EQ(version_of(project).publishing_revision, 2U);
  EXPECT_FALSE(project.publish_status) << "the main edit keeps its own state";

  const Headers to_version = {{"x-version-id", std::string(kVersion)}};
  EXPECT_EQ(finish("4", "video/webm", "v", to_version),
            "!The version changed while rendering. Publish again to include the latest edits.");
  EXPECT_FALSE(fs::exists(folder_ / "versions"));

  ASSERT_EQ(finish("2", "video/webm", "version render", to_version).front(), '{');
  const fs::path version_folder = folder_ / "versions" / kVersion;
  EXPECT_EQ(read_file_text(version_folder / "published.webm"), "version render");
  project = stored();
  ASSERT_TRUE(version_of(project).published);
  // The path is recorded relative to the project folder, not to the version's own folder.
  EXPECT_EQ(version_of(project).published->file, "versions/v-abc123/published.webm");
  EXPECT_EQ(version_of(project).publish_status, "ready");
  EXPECT_FALSE(version_of(project).publishing_revision);
  EXPECT_FALSE(project.published);
  EXPECT_TRUE(published_files(folder_).empty());

  ASSERT_EQ(finish("2", "video/mp4", "mp4 render", to_version).front(), '{');
  // Replacing the other format works within the version's folder too: the webm from the previous
  // finish is gone.
  EXPECT_EQ(published_files(version_folder), std::set<std::string>{"published.mp4"});

  ASSERT_EQ(begin(2, version).front(), '{');
  ASSERT_EQ(fail(2, "encoder failed", version).front(), '{');
  project = stored();
  EXPECT_EQ(version_of(project).publish_status, "error");
  EXPECT_EQ(version_of(project).publish_error, "encoder failed");

  // "main" and the empty id name the main edit.
  ASSERT_EQ(begin(4, R"("main")").front(), '{');
  // A second begin is accepted while the first is still rendering.
  ASSERT_EQ(begin(4, R"("")").front(), '{');
  EXPECT_EQ(stored().publish_status, "rendering");
}

TEST_F(PublishCommands, SideFilesGoToTheProjectOrAVersionsFolder) {
  const std::string id(kId);
  struct Case {
    Headers headers;
    std::string expected;
  };
  // Names are compared exactly, so "Camera.mp4" and "THUMBNAIL.PNG" are refused along with paths
  // and project.json. A malformed version id such as "v-x" gets the thumbnail message here, not
  // the "Invalid version" of finish_publish.
  const std::vector<Case> refused = {
      {{{"x-file-name", "thumbnail.png"}}, "!Missing x-project-id"},
      {{{"x-project-id", id}}, "!Missing x-file-name"},
      {{{"x-project-id", id}, {"x-file-name", "Camera.mp4"}}, "!That file name is not allowed"},
      {{{"x-project-id", id}, {"x-file-name", "THUMBNAIL.PNG"}}, "!That file name is not allowed"},
      {{{"x-project-id", id}, {"x-file-name", "../thumbnail.png"}}, "!That file name is not allowed"},
      {{{"x-project-id", id}, {"x-file-name", "project.json"}}, "!That file name is not allowed"},
      {{{"x-project-id", "abc"}, {"x-file-name", "thumbnail.png"}}, "!Unknown project"},
      {{{"x-project-id", id}, {"x-file-name", "camera.mp4"}, {"x-version-id", "v-abc123"}},
       "!Only a thumbnail can be written for a version"},
      {{{"x-project-id", id}, {"x-file-name", "thumbnail.png"}, {"x-version-id", "v-x"}},
       "!Only a thumbnail can be written for a version"},
      {{{"x-project-id", id}, {"x-file-name", "thumbnail.png"}, {"x-version-id", "v-zzzzzz"}},
       "!Version not found: v-zzzzzz. list_versions lists this project's versions."},
  };
  const std::string before = project_json();
  for (const auto& c : refused) EXPECT_EQ(write_file(c.headers, "image"), c.expected) << c.expected;
  EXPECT_EQ(CommandHarness::marked_text(harness_.call("write_project_file", R"({})")), "!Missing x-project-id");
  EXPECT_EQ(project_json(), before);
  EXPECT_FALSE(fs::exists(folder_ / "thumbnail.png"));

  ASSERT_EQ(
      write_file({{"x-project-id", id}, {"x-file-name", "thumbnail.png"}, {"x-version-id", "main"}}, "png").front(),
      '{');
  // Unlike finish_publish, which refuses an empty body, a side file may be empty.
  ASSERT_EQ(write_file({{"x-project-id", id}, {"x-file-name", "camera.webm"}}, "").front(), '{') << "empty is fine";
  ASSERT_EQ(
      write_file({{"x-project-id", id}, {"x-file-name", "thumbnail.jpg"}, {"x-version-id", "v-abc123"}}, "jpg").front(),
      '{');
  auto project = stored();
  EXPECT_EQ(project.files.thumbnail, "thumbnail.png");
  EXPECT_EQ(project.files.camera, "camera.webm");
  EXPECT_EQ(read_file_text(folder_ / "thumbnail.png"), "png");
  EXPECT_TRUE(fs::exists(folder_ / "camera.webm"));
  // As with a published video, the version's path is relative to the project folder.
  EXPECT_EQ(version_of(project).thumbnail, "versions/v-abc123/thumbnail.jpg");
  EXPECT_EQ(read_file_text(folder_ / "versions" / kVersion / "thumbnail.jpg"), "jpg");

  // A write that fails leaves the record as it was.
  fs::create_directory(folder_ / "thumbnail.jpg");
  // A directory now sits at the name to be written, so the write fails before the thumbnail field
  // could move from thumbnail.png to thumbnail.jpg.
  const std::string unchanged = project_json();
  EXPECT_EQ(write_file({{"x-project-id", id}, {"x-file-name", "thumbnail.jpg"}}, "x").substr(0, 13), "!File error: ");
  EXPECT_EQ(project_json(), unchanged);
}

}  // namespace
}  // namespace vantorix::app::commands
