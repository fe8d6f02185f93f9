/*
 * Runs the agents' file commands through a command harness: zipped doc exports, guide exports and
 * imports, and creating, trashing and saving SOP drafts. The fixture gives a test its own
 * temporary home and registers the states the commands look up. Its helpers build JSON arguments
 * and return the reply as text, with a refusal starting with "!". Tests compare that text, then
 * look at the disk, the fake trash or the sent events, because a refusal must leave those
 * untouched too. Doc exports with pictures need an order: fetch a batch first, then name its id in
 * the export.
 */
#include "app/commands/agent_file_commands.h"

#include "app/commands/sop_commands.h"

#include "agents/doc_export.h"
#include "agents/doc_export_images.h"
#include "agents/local_mcp_state.h"
#include "agents/sop_drafts.h"
#include "common/clock.h"
#include "library/project/library.h"
#include "platform/fake/fake_trash.h"
#include "sop/file/capture_file.h"
#include "sop/store/store_lock.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/temporary_home.h"
#include "support/zip_contents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
using test_support::CommandHarness;
using test_support::read_file_text;
using Headers = std::vector<std::pair<std::string, std::string>>;

// Bare file names without their folder, in a set so that the order of directory iteration cannot
// affect a comparison. The folder must exist: the iterator throws on a missing one.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Shared ground for the tests below. GoogleTest builds a new fixture for each test, so drafts,
// exports, held pictures and the store lock do not carry over from one to the next.
class AgentFileCommands : public ::testing::Test {
 protected:
  // The harness starts without these states, so they are registered here before a test calls a
  // command. The library root and the data folder are created on disk before the states that are
  // given their paths.
  AgentFileCommands() {
    fs::create_directories(root_);
    harness_.states().manage(library::Library(root_, trash_));
    harness_.states().manage(sop::SopStoreTurn{});
    harness_.states().manage(agents::DocExportImages{});
    fs::create_directories(data_);
    harness_.states().manage(agents::LocalMcpState::load(agents::LocalMcpState::Parts{
        data_, [](const common::json::Value&) -> common::Result<void> { return {}; }, {}, {}, &common::now_unix_ms}));
  }

  // The arguments are pasted into the JSON unescaped, so callers must pass text that needs no
  // escaping: a quote or a newline in contents would break the request before the command could
  // judge it.
  std::string export_guide(const std::string& id, const std::string& name, const std::string& contents) {
    return CommandHarness::marked_text(harness_.call(
        "write_sop_export", R"({"id":")" + id + R"(","fileName":")" + name + R"(","contents":")" + contents + R"("})"));
  }
  // A finished guide draft with the id; its folder.
  fs::path plant_draft(const std::string& id) {
    // Only the id is set. The tests rely on a default capture counting as finished, since a draft
    // still in the Capturing status is refused by a save.
    sop::SopCaptureFile capture;
    capture.id = id;
    const fs::path folder = root_ / "sops" / id;
    EXPECT_TRUE(sop::write_sop_capture(folder, capture));
    return folder;
  }

  // The path goes into the JSON as it stands, surrounding spaces included, which lets a test check
  // that the command trims them.
  std::string import_file(const std::string& path) {
    return CommandHarness::marked_text(harness_.call("read_sop_import_file", R"({"path":")" + path + R"("})"));
  }

  // Gives the same object the commands use, so a batch fetched here can be named in a
  // write_doc_export call and its release observed afterwards. The dereference relies on the
  // constructor having registered it.
  agents::DocExportImages& images() { return *harness_.states().find<agents::DocExportImages>(); }
  // A batch of pictures as `doc_export_images` keeps it, downloaded from `served` (any other
  // address fails as a refused download does).
  common::Result<agents::ExportImageBatch> fetch_pictures(const std::vector<std::string>& urls,
                                                          const std::map<std::string, std::string>& served) {
    // Stands in for the network. The view is copied into a string because this map looks up by
    // std::string, and an address not in the map becomes an error for that one picture.
    return images().fetch(urls, [&served](std::string_view url) -> common::Result<std::string> {
      auto found = served.find(std::string(url));
      if (found == served.end()) return common::AppError::message("The image could not be downloaded");
      return found->second;
    });
  }
  // The written file's path as JSON, checked against the size its reply gives; or the refusal.
  std::string export_doc(const std::string& name, const std::optional<std::string>& batch, const std::string& entries) {
    // entries is raw JSON, so tests can send malformed lists. The object is left open here because
    // the images member is added only when a batch is given; the closing brace comes with the
    // call.
    std::string arguments = R"({"fileName":")" + name + R"(","entries":)" + entries;
    if (batch) arguments += R"(,"images":")" + *batch + "\"";
    const std::string reply = CommandHarness::marked_text(harness_.call("write_doc_export", arguments + "}"));
    // A refusal is not a WrittenDocExport in JSON, so failing to parse is what tells the two
    // outcomes apart. The refusal text is then returned as it came, with its leading "!".
    auto written = common::json::from_text<agents::WrittenDocExport>(reply);
    if (!written) return reply;
    EXPECT_EQ(written->bytes, fs::file_size(written->path)) << written->path;
    return quoted(written->path);
  }
  // Builds the JSON string a command replies with for a path. Nothing is escaped, which is enough
  // for the plain temporary paths and file names used here.
  static std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

  // Declared first because the initialisers of root_, trash_ and data_ read it, and members are
  // initialised in declaration order. It is also destroyed last, after the harness and its states.
  test_support::TemporaryHome home_;
  fs::path root_ = home_.home() / "Videos" / "Vantorix";
  // Shared with the Library in the harness, so a test can arm a failure or list what was trashed
  // while the command uses the same object.
  std::shared_ptr<platform::fake::FakeTrash> trash_ =
      std::make_shared<platform::fake::FakeTrash>(home_.data_home() / "Trash");
  fs::path data_ = home_.data_home() / "com.vantorix.desktop";
  // Declared last, so it is destroyed first, while the folders and the trash its states refer to
  // still exist.
  CommandHarness harness_{with_the_reviews_commands(agent_file_commands())};

 private:
  // Appends the rows of sop_commands() so that one harness answers both sets of commands over the
  // same states. The shared lock test needs this to follow an agent's save with one from the
  // review.
  static std::vector<CommandSpec> with_the_reviews_commands(std::vector<CommandSpec> rows) {
    for (CommandSpec& row : sop_commands()) rows.push_back(std::move(row));
    return rows;
  }
};

// A picture as a download brings it: a PNG header of the size, then bytes that do not compress.
std::string picture(std::uint32_t width, std::uint32_t height, char fill) {
  // The explicit length of 16 is needed because the literal contains zero bytes, at which a plain
  // C string would end: 8 bytes of signature, 4 of chunk length and 4 of chunk type.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t value : {width, height}) {
    // PNG stores sizes with the highest byte first. A width of 800 is 0x320, so the shifts 24, 16,
    // 8 and 0 give the bytes 00 00 03 20.
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
  return bytes + std::string(64, fill);
}

TEST_F(AgentFileCommands, DocExportsArchiveTheirTextsAndTheDownloadedPicturesReplacingTheirNamesake) {
  const std::map<std::string, std::string> served = {{"https://images.example.com/1.png", picture(800, 500, 'a')},
                                                     {"https://images.example.com/text", "no picture"}};
  // One address is served as a picture, one is refused and one brings text. The fetch as a whole
  // still succeeds, and the two failures show up as empty places in the batch.
  const auto batch = fetch_pictures(
      {"https://images.example.com/1.png", "https://images.example.com/gone", "https://images.example.com/text"},
      served);
  ASSERT_TRUE(batch);
  // Failed pictures keep their position instead of being dropped, so the index an entry uses is
  // the index of the address in the request. The size held is 88 bytes: 16 of header, 8 of
  // dimensions and 64 of filling.
  EXPECT_EQ(batch->images,
            (std::vector<std::optional<agents::HeldImage>>{
                agents::HeldImage{"image/png", 800, 500, picture(800, 500, 'a').size()}, std::nullopt, std::nullopt}));

  const fs::path folder = root_ / "doc-exports";
  // The second entry has an image index where the first has text. Index 0 is the first address of
  // the fetch, the one that succeeded.
  const std::string entries = R"([{"path":"Guide/README.md","text":"# Steps\n"},)"
                              R"({"path":"Guide/images/image-01.png","image":0}])";
  // The spaces around the name are trimmed, and the upper-case suffix is accepted and kept as
  // typed.
  EXPECT_EQ(export_doc(" Help centre.ZIP ", batch->batch_id, entries), quoted(folder / "Help centre.ZIP"));
  EXPECT_EQ(test_support::read_zip_files(folder / "Help centre.ZIP"),
            (std::vector<test_support::ZipFile>{{"Guide/README.md", "# Steps\n", false},
                                                {"Guide/images/image-01.png", picture(800, 500, 'a'), true}}));
  EXPECT_EQ(export_doc("Help centre.ZIP", batch->batch_id, entries),
            "!The export's pictures are no longer here. Export it again.")
      << "a batch is written once";

  // Same name without a batch: an export of texts alone needs no pictures, and an existing file of
  // that name is no obstacle.
  EXPECT_EQ(export_doc("Help centre.ZIP", std::nullopt, R"([{"path":"README.md","text":"second"}])"),
            quoted(folder / "Help centre.ZIP"));
  // The archive holds just the new entry, so the old file was replaced as a whole and not added
  // to.
  EXPECT_EQ(test_support::read_zip_files(folder / "Help centre.ZIP"),
            (std::vector<test_support::ZipFile>{{"README.md", "second", false}}));
  // The export replaced goes a moment after the answer, off the agent's wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Polls instead of checking once, because the replaced export may still be there when the reply
  // arrives. The deadline keeps a file that is left behind from hanging the test; the check below
  // then fails and shows its name.
  while (names_in(folder).size() > 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(names_in(folder), (std::set<std::string>{"Help centre.ZIP"})) << "no temporary file is left";
}

TEST_F(AgentFileCommands, RefusedDocExportsWriteNothingAndFreeTheirPictures) {
  const std::map<std::string, std::string> served = {{"https://images.example.com/1.png", picture(8, 5, 'a')}};
  // A valid entry, reused in the rows about bad file names so that the name is the one thing left
  // to refuse. Listed twice, it makes the row for a duplicate path.
  const std::string text = R"({"path":"a/README.md","text":"x"})";
  // Each row is a file name, its entries and the refusal. The long name has 118 + 4 = 122
  // characters. The path rows cover climbing out, an absolute path, empty and dot segments, a
  // backslash and a control character. The last four cover an entry with both text and image, one
  // with neither, and images 1 and 2 of a batch of two.
  const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> refused = {
      {{"Article.md", "[" + text + "]"}, "!Not an export file name"},
      {{"../Article.zip", "[" + text + "]"}, "!Not an export file name"},
      {{".zip", "[" + text + "]"}, "!Not an export file name"},
      {{std::string(118, 'a') + ".zip", "[" + text + "]"}, "!Not an export file name"},
      {{"Article.zip", "[]"}, "!This export is too large"},
      {{"Article.zip", R"([{"path":"../README.md","text":"x"}])"}, "!The export holds a file that cannot be written"},
      {{"Article.zip", R"([{"path":"/README.md","text":"x"}])"}, "!The export holds a file that cannot be written"},
      {{"Article.zip", R"([{"path":"a//README.md","text":"x"}])"}, "!The export holds a file that cannot be written"},
      {{"Article.zip", R"([{"path":"a/./README.md","text":"x"}])"}, "!The export holds a file that cannot be written"},
      {{"Article.zip", R"([{"path":"a\\README.md","text":"x"}])"}, "!The export holds a file that cannot be written"},
      {{"Article.zip", R"([{"path":"a/\u0001.md","text":"x"}])"}, "!The export holds a file that cannot be written"},
      {{"Article.zip", "[" + text + "," + text + "]"}, "!The export holds a file that cannot be written"},
      {{"Article.zip", R"([{"path":"a.png","text":"x","image":0}])"},
       "!The export holds a file that cannot be written"},
      {{"Article.zip", R"([{"path":"a.png"}])"}, "!The export holds a file that cannot be written"},
      {{"Article.zip", R"([{"path":"a.png","image":1}])"}, "!The export holds a file that cannot be written"},
      {{"Article.zip", R"([{"path":"a.png","image":2}])"}, "!The export holds a file that cannot be written"},
  };
  for (const auto& [call, expected] : refused) {
    // Fetched anew for each row, because a refused export uses up its batch. Index 0 holds a
    // picture, index 1 is the failed download and index 2 is past the end.
    const auto batch = fetch_pictures({"https://images.example.com/1.png", "https://images.example.com/gone"}, served);
    ASSERT_TRUE(batch);
    EXPECT_EQ(export_doc(call.first, batch->batch_id, call.second), expected) << call.first << " " << call.second;
    // take finds nothing, so the refusal itself released the batch. Without that, pictures of
    // failed exports would stay in memory with no one left to claim them.
    EXPECT_FALSE(images().take(batch->batch_id)) << "the refused export's pictures are let go";
  }
  // An unknown batch id gets the same answer as one already used up, while an image entry sent
  // with no batch at all is refused as an unwritable entry.
  EXPECT_EQ(export_doc("Article.zip", "404", "[" + text + "]"),
            "!The export's pictures are no longer here. Export it again.");
  EXPECT_EQ(export_doc("Article.zip", std::nullopt, R"([{"path":"a.png","image":0}])"),
            "!The export holds a file that cannot be written");
  EXPECT_FALSE(fs::exists(root_ / "doc-exports")) << "nothing made before the last check";
}

TEST_F(AgentFileCommands, ADocExportsFolderThatLinksOutOfTheLibraryIsRefused) {
  const fs::path outside = home_.home() / "elsewhere";
  fs::create_directories(outside);
  // The link takes the very name the export folder would have, so a plain check that the path
  // begins with the library root would pass and the archive would land outside.
  fs::create_directory_symlink(outside, root_ / "doc-exports");
  // rfind from position 0 can match only at the start, so this compares the prefix and leaves the
  // rest of the error text open.
  EXPECT_EQ(export_doc("Article.zip", std::nullopt, R"([{"path":"README.md","text":"x"}])").rfind("!File error: ", 0),
            0U);
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(AgentFileCommands, GuideExportsLandInTheDraftsExportsFolder) {
  const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const fs::path exports = plant_draft(id) / "exports";
  EXPECT_EQ(export_guide(id, "Guide.MD", "# Steps"), quoted(exports / "Guide.MD")) << "the suffix ignores case";
  EXPECT_EQ(read_file_text(exports / "Guide.MD"), "# Steps");
  // The second way in: the file arrives as a raw body with its id and name in headers, which suits
  // binary formats such as docx. Both ways write to the same exports folder.
  EXPECT_EQ(CommandHarness::marked_text(
                harness_.call_raw("write_sop_export_file", {{"sop-id", id}, {"file-name", "Guide.docx"}}, "PK")),
            quoted(exports / "Guide.docx"));

  // A well-formed id with no draft behind it, which tells "no longer exists" apart from the
  // refusals of malformed ids. The id ending in "g" has the right length but is not hexadecimal.
  const std::string other = "1f8fad5b-d9cb-469f-a165-70867728950e";
  const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
      {{id, "Guide.txt", "x"}, "!Not an export file name"},
      {{id, ".md", "x"}, "!Not an export file name"},
      {{id, "a/Guide.md", "x"}, "!Not an export file name"},
      {{"../sops", "Guide.md", "x"}, "!Not a Vantorix SOP"},
      {{"0f8fad5b-d9cb-469f-a165-70867728950g", "Guide.md", "x"}, "!Not a Vantorix SOP"},
      {{other, "Guide.md", "x"}, "!That SOP no longer exists"},
  };
  for (const auto& [arguments, expected] : refused) {
    EXPECT_EQ(export_guide(arguments[0], arguments[1], arguments[2]), expected) << arguments[0] << " " << arguments[1];
  }
  const std::vector<std::pair<Headers, std::string>> refused_files = {
      {{{"file-name", "Guide.md"}}, "!Missing the SOP id"},
      {{{"sop-id", id}}, "!Missing the file name"},
      {{{"sop-id", id}, {"file-name", "Guide.md"}}, "!This export is too large"},
  };
  // The row with both headers is the one sent with an empty body, so the body is its only fault.
  // An empty file gets the same "too large" wording as an oversized one.
  for (const auto& [headers, expected] : refused_files) {
    EXPECT_EQ(CommandHarness::marked_text(
                  harness_.call_raw("write_sop_export_file", headers, headers.size() == 2 ? "" : "x")),
              expected);
  }
  // One byte over 32 MiB: 32 * 1,048,576 = 33,554,432.
  EXPECT_EQ(export_guide(id, "Big.md", std::string(33'554'433, 'a')), "!This export is too large");
  EXPECT_EQ((std::set<std::string>{"Guide.MD", "Guide.docx"}), names_in(exports)) << "refusals wrote nothing";
  EXPECT_FALSE(fs::exists(root_ / "sops" / other));
}

TEST_F(AgentFileCommands, ReadsAGuideFileByItsFullPathAndNothingOfTheDataFolder) {
  const fs::path guides = home_.home() / "Guides";
  fs::create_directories(guides);
  test_support::write_file_text(guides / "Onboarding.JSON", R"({"blocks":[]})");
  // The reply is the file's text as a JSON string, hence the escaped quotes. Spaces around the
  // path are trimmed and the suffix may be in upper case.
  EXPECT_EQ(import_file("  " + (guides / "Onboarding.JSON").string() + " "), R"("{\"blocks\":[]}")");
  fs::create_symlink(guides / "Onboarding.JSON", home_.home() / "link.json");
  EXPECT_EQ(import_file((home_.home() / "link.json").string()), R"("{\"blocks\":[]}")") << "links are followed";

  // The tokens and settings of the data folder read as missing, whatever way the path takes there.
  test_support::write_file_text(data_ / "local-mcp-tokens.json", R"({"tokens":[]})");
  // Two detours into the data folder: a link to the file itself and a link to the folder holding
  // it. Because links are followed, the place a path finally leads to has to be judged, not its
  // spelling.
  fs::create_symlink(data_ / "local-mcp-tokens.json", guides / "tokens.json");
  fs::create_directory_symlink(data_, guides / "data");
  // Files in the data folder get the same words as gone.json, a file that really is missing, so
  // the reply does not reveal that they exist. The folder itself is turned away by the suffix
  // rule.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {"Guides/Onboarding.JSON", "!Give the full path of the file, starting with /"},
      {(guides / "gone.json").string(), "!That file does not exist"},
      {(data_ / "local-mcp-tokens.json").string(), "!That file does not exist"},
      {(guides / "tokens.json").string(), "!That file does not exist"},
      {(guides / "data" / "local-mcp-tokens.json").string(), "!That file does not exist"},
      {(guides / ".." / "Guides" / "data" / "local-mcp-tokens.json").string(), "!That file does not exist"},
      {guides.string(), "!Import takes a .json guide file (sop.json)"},
  };
  for (const auto& [path, expected] : refused) EXPECT_EQ(import_file(path), expected) << path;

  test_support::write_file_text(guides / "notes.txt", "{}");
  EXPECT_EQ(import_file((guides / "notes.txt").string()), "!Import takes a .json guide file (sop.json)");
  // E9 is "é" in Latin-1, but in UTF-8 it opens a three-byte sequence that never follows here, so
  // the file is not valid text.
  test_support::write_file_text(guides / "latin1.json", "caf\xE9");
  EXPECT_EQ(import_file((guides / "latin1.json").string()), "!That file could not be read as text");
  // One byte over 20 MiB, which is 20 * 1,048,576 = 20,971,520. The next file has exactly that
  // size and is read; its reply is 2 longer because of the JSON quotes.
  test_support::write_file_text(guides / "big.json", std::string(20'971'521, ' '));
  EXPECT_EQ(import_file((guides / "big.json").string()), "!This file is too large to import");
  test_support::write_file_text(guides / "limit.json", std::string(20'971'520, ' '));
  EXPECT_EQ(import_file((guides / "limit.json").string()).size(), 20'971'522U) << "exactly the bound: read";
}

TEST_F(AgentFileCommands, AgentsMakeEmptyFinishedDraftsUnderFreshIds) {
  // Two rounds, because a set of two ids at the end proves that the second call did not reuse the
  // first one's id.
  std::set<std::string> ids;
  for (int i = 0; i < 2; ++i) {
    const auto reply = harness_.call("agent_create_sop", "{}");
    ASSERT_TRUE(reply && CommandHarness::is_success(*reply)) << CommandHarness::marked_text(reply);
    auto created = common::json::from_text<agents::CreatedSop>(CommandHarness::text_of(*reply));
    ASSERT_TRUE(created);
    ids.insert(created->id);
    const fs::path folder = root_ / "sops" / created->id;
    EXPECT_EQ(created->dir, folder.string());
    EXPECT_EQ(created->assets_dir, (folder / "assets").string());
    EXPECT_FALSE(fs::exists(folder / "assets")) << "the assets folder is the first asset's to make";
    auto capture = sop::read_sop_capture(folder);
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->id, created->id);
    EXPECT_EQ(capture->status, sop::CaptureStatus::Done);
    EXPECT_TRUE(capture->events.empty());
    EXPECT_EQ(capture->created_at, capture->updated_at);
    EXPECT_NE(capture->created_at, 0U);
    // Comparing with a CaptureInfo that has just the version set shows that the other fields keep
    // their defaults: a draft made by an agent has no recording to describe.
    sop::CaptureInfo version_only;
    version_only.app_version = "0.1.1";
    EXPECT_EQ(capture->capture, version_only);
  }
  EXPECT_EQ(ids.size(), 2U);
}

TEST_F(AgentFileCommands, AgentsMoveADraftToTheTrashAndTellEveryWindow) {
  std::vector<std::string> sent;
  // Listens before the first call, so an event sent too early, for a draft that could not be
  // moved, would be caught.
  harness_.events().listen(std::string(agents::kSopEditedEvent), [&sent](const common::json::Value& payload) {
    sent.push_back(common::json::to_compact(payload));
  });
  const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const fs::path folder = plant_draft(id);
  fs::create_directories(home_.data_home() / "Trash");
  const auto remove = [this](const std::string& which) {
    return CommandHarness::marked_text(harness_.call("agent_delete_sop", R"({"id":")" + which + R"("})"));
  };

  // Arms a single failure: the same call succeeds further down. The reply carries the trash's own
  // reason after the fixed wording.
  trash_->fail_next("the disk is read-only");
  EXPECT_EQ(remove(id), "!Could not move the SOP to the Trash: the disk is read-only");
  EXPECT_TRUE(fs::exists(folder));
  EXPECT_TRUE(sent.empty()) << "nothing is told of a draft still there";

  EXPECT_EQ(remove(id), "null");
  EXPECT_FALSE(fs::exists(folder));
  ASSERT_EQ(trash_->trashed().size(), 1U);
  // The capture file is found inside the trashed path, so the draft was moved with its contents
  // and could be put back.
  EXPECT_TRUE(fs::exists(trash_->trashed()[0] / "capture.json")) << "the whole folder went";
  EXPECT_EQ(sent, (std::vector<std::string>{R"({"deleted":true,"revision":0,"sopId":")" + id +
                                            R"(","summary":"Moved to the Trash"})"}));

  EXPECT_EQ(remove(id), "!That SOP no longer exists");
  EXPECT_EQ(remove("../screenshots"), "!Not a Vantorix SOP");
  // A folder with a valid id but no capture.json does not count as a draft, so it is refused and
  // not sent to the trash.
  fs::create_directories(root_ / "sops" / "1f8fad5b-d9cb-469f-a165-70867728950e");
  EXPECT_EQ(remove("1f8fad5b-d9cb-469f-a165-70867728950e"), "!That SOP no longer exists") << "no capture file";
  EXPECT_EQ(sent.size(), 1U);
}

TEST_F(AgentFileCommands, AgentsSaveAGuideAgainstItsRevisionAndItsImages) {
  std::vector<std::string> sent;
  harness_.events().listen(std::string(agents::kSopEditedEvent), [&sent](const common::json::Value& payload) {
    sent.push_back(common::json::to_compact(payload));
  });
  const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const fs::path draft = plant_draft(id);
  fs::create_directories(draft / "assets");
  // An image is named by its id plus ".png", so the guide's "shot-1" means shot-1.png. The space
  // in "Bad Id" keeps that name from being an asset id, and old.png is the one no reference
  // mentions.
  for (const char* name : {"shot-1.png", "cover.png", "old.png", "Bad Id.png", "notes.txt"}) {
    test_support::write_file_text(draft / "assets" / name, "png");
  }
  // The clean-up spares an image written in the last minute, which a save may not name yet.
  fs::last_write_time(draft / "assets" / "old.png", fs::file_time_type::clock::now() - std::chrono::minutes(2));
  test_support::write_file_text(draft / "assets" / "fresh.png", "png");
  // extra is pasted between two members, so it must begin with a comma. Left empty, it makes a
  // save without an expected revision.
  const auto save = [&](const std::string& document, const std::string& extra = "") {
    return CommandHarness::marked_text(harness_.call(
        "agent_save_sop", R"({"id":")" + id + R"(","document":)" + document + extra + R"(,"summary":"Tidy"})"));
  };
  // References stand at any depth, in lists and objects alike.
  const std::string guide = R"({"title":"Onboarding","blocks":[{"kind":"step","image":{"assetId":"shot-1"}}],)"
                            R"("theme":[{"brand":{"coverAssetId":"cover"}}]})";

  // A draft that was never saved counts as revision 0, and the reply is the new revision.
  // Repeating the call then fails, because the first save has already moved the guide to 1.
  EXPECT_EQ(save(guide, R"(,"expectedRevision":0)"), "1");
  EXPECT_EQ(save(guide, R"(,"expectedRevision":0)"),
            "!This guide changed since you read it (you have revision 0, it is now 1). Read it again with sop_get "
            "and retry.");
  EXPECT_EQ(save(guide), "2") << "no expected revision, no check";
  EXPECT_EQ(read_file_text(draft / "revision.json"), R"({"revision":2})");
  // Compared as parsed values, so the test does not depend on how the saved file is spaced.
  EXPECT_EQ(common::json::parse(read_file_text(draft / "sop.json")).value(), common::json::parse(guide).value());
  EXPECT_EQ(names_in(draft / "assets"),
            (std::set<std::string>{"shot-1.png", "cover.png", "fresh.png", "Bad Id.png", "notes.txt"}))
      << "only the unreferenced image with an asset id, older than a minute, goes";
  // Two events for three calls: the stale save sent none.
  ASSERT_EQ(sent.size(), 2U);
  EXPECT_EQ(sent[1], R"({"deleted":false,"revision":2,"sopId":")" + id + R"(","summary":"Tidy"})");

  const std::string before = read_file_text(draft / "sop.json");
  // The row naming "old" depends on the saves above, whose clean-up removed old.png. "../cover" is
  // refused although cover.png exists, since it is no asset id. The padding alone is 8 MiB, so the
  // JSON around it takes the document over the limit.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {R"([])", "!Not a SOP document"},
      {R"({"title":"No blocks"})", "!Not a SOP document"},
      {R"({"blocks":{}})", "!Not a SOP document"},
      {R"({"blocks":[{"image":{"assetId":"old"}}]})", "!Image old is not on this computer any more. Try again."},
      {R"({"blocks":[],"logoAssetId":"../cover"})", "!Image ../cover is not on this computer any more. Try again."},
      {R"({"blocks":[],"pad":")" + std::string(8'388'608, 'a') + R"("})", "!This SOP is too large to save"},
  };
  for (const auto& [document, expected] : refused) EXPECT_EQ(save(document), expected) << document.substr(0, 60);
  EXPECT_EQ(read_file_text(draft / "sop.json"), before);
  EXPECT_EQ(read_file_text(draft / "revision.json"), R"({"revision":2})");

  // A recording still in progress. Its folder and capture file are valid, so the status is the
  // only ground for refusing the save.
  sop::SopCaptureFile capturing;
  capturing.id = "1f8fad5b-d9cb-469f-a165-70867728950e";
  capturing.status = sop::CaptureStatus::Capturing;
  ASSERT_TRUE(sop::write_sop_capture(root_ / "sops" / capturing.id, capturing));
  const std::vector<std::pair<std::string, std::string>> refused_drafts = {
      {capturing.id, "!This SOP is still being captured"},
      {"2f8fad5b-d9cb-469f-a165-70867728950e", "!That SOP no longer exists"},
      {"../screenshots", "!Not a Vantorix SOP"},
  };
  for (const auto& [other, expected] : refused_drafts) {
    EXPECT_EQ(CommandHarness::marked_text(harness_.call(
                  "agent_save_sop", R"({"id":")" + other + R"(","document":{"blocks":[]},"summary":""})")),
              expected);
  }
  EXPECT_FALSE(fs::exists(root_ / "sops" / capturing.id / "sop.json"));
  EXPECT_EQ(sent.size(), 2U) << "a refusal tells no window";
}

// One lock and one revision for both writers: a lock left poisoned by either refuses the
// agent, and an agent's save is a change the review's next save must not pass over.
TEST_F(AgentFileCommands, AgentsSaveUnderTheReviewsStoreLockAndRevision) {
  const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
  const fs::path draft = plant_draft(id);
  const auto agent_save = [&] {
    return CommandHarness::marked_text(
        harness_.call("agent_save_sop", R"({"id":")" + id + R"(","document":{"blocks":[]},"summary":""})"));
  };
  auto& lock = *harness_.states().find<sop::SopStoreTurn>();
  // Throwing while the guard is alive makes stack unwinding destroy it, which leaves the lock free
  // but poisoned. The refusal below therefore comes from the poison and not from a lock still
  // held.
  try {
    auto held = lock.lock();
    throw std::runtime_error("a save failed half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(agent_save(), "!SOPs are busy. Try again.");
  EXPECT_FALSE(fs::exists(draft / "sop.json"));
  // Poison stays until it is cleared, so without this the saves below would be refused as well.
  lock.clear_poison();

  EXPECT_EQ(agent_save(), "1");
  // The review still has revision 0 while the agent's save made it 1. Accepting this save would
  // silently overwrite the agent's work.
  EXPECT_EQ(CommandHarness::marked_text(harness_.call(
                "save_sop_document", R"({"id":")" + id + R"(","document":{"blocks":[]},"baseRevision":0})")),
            "!This SOP changed outside the review (now at revision 1, the review has 0).");
}

TEST(SopEditSummary, DropsControlCharactersThenKeepsThreeHundred) {
  // The literal is split after its hex escapes because C++ reads as many hex digits as follow: in
  // "\x7Fb" the b would become part of the number. The third row drops the newline before
  // counting, so 200 + 100 characters remain. The last keeps 299 + 1 characters, which are 301
  // bytes.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Renamed\nstep 2\t", "Renamedstep 2"},
      {"a\x7F"
       "b\xC2\x85"
       "c\xC2\xA0"
       "d",
       "abc\xC2\xA0"
       "d"},  // DEL and NEL go, no-break space stays
      {std::string(200, 'x') + "\n" + std::string(200, 'y'), std::string(200, 'x') + std::string(100, 'y')},
      {std::string(299, 'x') + "\xC3\xA9\xC3\xA9", std::string(299, 'x') + "\xC3\xA9"},  // characters, not bytes
  };
  for (const auto& [summary, expected] : cases) EXPECT_EQ(agents::sop_edit_summary(summary), expected) << summary;
}

}  // namespace
}  // namespace vantorix::app::commands
