// The guide draft store as the interface reaches it: the built application, its commands called
// over POST /ipc/ on drafts planted in its library, and deleted drafts found in the Trash of its
// own data folder.
#include "common/json/json.h"
#include "sop/file/capture_file.h"
#include "support/application_process.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using namespace std::chrono_literals;

constexpr std::string_view kPlain = "0f8fad5b-d9cb-469f-a165-70867728950e";  // no document
constexpr std::string_view kCapturing = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
constexpr std::string_view kNoCapture = "6fa459ea-ee8a-3ca4-894e-db77e160355e";   // images only
constexpr std::string_view kForeignId = "7d444840-9dc0-11d1-b245-5ffdce74fad2";   // capture names kPlain
constexpr std::string_view kCompact = "9A3E5C2B8F1D4E6A9B0C7D2E1F3A4B5C";         // 32-digit form
constexpr std::string_view kGuide = "c56a4180-65aa-42ec-a945-5fd21dec0538";       // with a document
constexpr std::string_view kEmptyArray = "e0ba5e37-3f0a-4c5d-8f1e-2b6c9d7a4e11";  // document []
constexpr std::string_view kBroken = "f47ac10b-58cc-4372-a567-0e02b2c3d479";      // unparsable document
constexpr std::string_view kLostCover = "a8098c1a-f86e-11da-bd1a-00112444be1e";   // first image gone
// The odd 123 milliseconds make a summary that rounds the file time to whole seconds fail the
// comparison.
constexpr std::uint64_t kDocumentTimeMs = 1'767'225'600'123;                      // 2026-01-01 00:00:00.123

// An absent argument leaves the whole target or screenshot unset, so a test can plant an event
// with an app but no image, or the reverse.
CaptureEvent event(std::optional<std::string> app, std::optional<std::string> asset_id) {
  CaptureEvent e;
  if (app) e.target = CaptureTarget{.app = std::move(app)};
  if (asset_id) e.screenshot = CaptureShot{.asset_id = *asset_id, .width = 4, .height = 4};
  return e;
}

// Starts with the 8-byte PNG signature and pads with `fill`: size 24 gives the signature and 16
// fill bytes. The last resize matters below 8, where it cuts into the signature, so size 7 gives a
// body that cannot pass as a PNG.
std::string png_bytes(std::size_t size, char fill = 'p') {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes.resize(std::max(size, bytes.size()), fill);
  bytes.resize(size);
  return bytes;
}

// File times use their own clock, whose epoch need not be the Unix one, so the value is converted
// rather than cast.
fs::file_time_type at_unix_ms(std::uint64_t ms) {
  return std::chrono::file_clock::from_sys(
      std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(ms)));
}

// One summary written out with the keys in the order the list promises.
std::string summary_text(std::string_view id, std::string_view title, std::uint64_t created, std::uint64_t updated,
                         std::uint64_t steps, const std::optional<fs::path>& cover,
                         const std::vector<std::string>& apps, const fs::path& dir) {
  // Apps and paths go through the JSON writer and come out escaped, while the id and title are
  // pasted in as they are and must need no escaping.
  json::Value app_list = json::Value::array();
  for (const auto& app : apps) app_list.push_back(app);
  return R"({"id":")" + std::string(id) + R"(","title":")" + std::string(title) + R"(","createdAt":)" +
         std::to_string(created) + R"(,"updatedAt":)" + std::to_string(updated) + R"(,"stepCount":)" +
         std::to_string(steps) + R"(,"cover":)" + (cover ? json::to_compact(json::Value(cover->string())) : "null") +
         R"(,"apps":)" + json::to_compact(app_list) + R"(,"dir":)" + json::to_compact(json::Value(dir.string())) + "}";
}

// Runs one application per test on its own temporary root and talks to it over HTTP, while the
// plant helpers write straight into its library folder. `root_` must stay declared before
// `application_`, which is built from its path and is destroyed before the folder goes.
class DraftStoreProcess : public ::testing::Test {
 protected:
  // The first output line carries the window token and the host log carries the port, so both are
  // read before any call can be made. The library root is made canonical because replies are
  // compared with full paths as text. "sops" is appended afterwards since canonical() fails on a
  // missing path and that folder does not exist yet.
  void SetUp() override {
    ASSERT_TRUE(application_.start());
    const auto address = application_.next_line();
    ASSERT_TRUE(address) << application_.standard_error();
    token_ = test_support::window_token(*address);
    ready_ = *test_support::host_ready(application_.host_log());
    sops_ = fs::canonical(application_.library_root()) / "sops";
  }

  // The reply's body, marked "!" when the command failed.
  static std::string marked(const test_support::HttpAnswer& answer) {
    // A 400 carries its sentence as a JSON string, which is decoded and prefixed, so "!Not a SOP
    // image" in a table means a refusal with that text. Any other status is spelled out and so
    // matches no expected reply.
    if (answer.status == 200) return answer.body;
    if (answer.status != 400) return "<status " + std::to_string(answer.status) + "> " + answer.body;
    auto text = json::parse(answer.body);
    return "!" + (text && text->is_string() ? text->as_string() : answer.body);
  }
  std::string call(const std::string& command, const std::string& arguments) {
    return marked(test_support::post_json(ready_.port, "/ipc/" + command, "X-Vantorix-Token", token_, arguments));
  }
  // Sends the body as raw bytes with the ids in headers, the way image writes take them; the token
  // is added here so that rows list just the headers they are about.
  std::string call_raw(const std::string& command, std::vector<test_support::HttpHeader> headers, std::string body) {
    headers.emplace_back("X-Vantorix-Token", token_);
    return marked(
        test_support::post(ready_.port, "/ipc/" + command, headers, "application/octet-stream", std::move(body)));
  }
  // `rest` is pasted directly after the document, so it has to begin with a comma, as in
  // `,"baseRevision":3`.
  std::string save(std::string_view id, const std::string& document, const std::string& rest = "") {
    return call("save_sop_document", R"({"id":")" + std::string(id) + R"(","document":)" + document + rest + "}");
  }
  std::string write_asset(std::string_view id, std::string_view asset_id, std::string body) {
    return call_raw("write_sop_asset", {{"sop-id", std::string(id)}, {"asset-id", std::string(asset_id)}},
                    std::move(body));
  }

  fs::path folder(std::string_view id) const { return sops_ / id; }
  // The folder name and the id inside the capture are separate so that a draft can be planted
  // whose capture names another one. The update time is the creation time plus 7, which is where
  // 307 and 207 in the expected summaries come from.
  void plant(std::string_view folder_name, std::string_view id, CaptureStatus status, std::uint64_t created,
             std::vector<CaptureEvent> events = {}) {
    SopCaptureFile capture;
    capture.id = id;
    capture.created_at = created;
    capture.updated_at = created + 7;
    capture.status = status;
    capture.events = std::move(events);
    ASSERT_TRUE(write_sop_capture(folder(folder_name), capture));
  }
  // Missing parent folders are created, which is how a draft with images but no capture comes
  // about. The time is set last because writing the file would change it. The default of two hours
  // ago makes an image old enough for a save to clear away; pass the current time to plant one
  // that is spared.
  void plant_file(const fs::path& file, const std::string& bytes,
                  std::optional<fs::file_time_type> modified = std::nullopt) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    fs::last_write_time(file, modified.value_or(fs::file_time_type::clock::now() - 2h));
  }
  fs::path image(std::string_view id, std::string_view name) const { return folder(id) / "assets" / name; }

  test_support::TemporaryFolder root_;
  test_support::ApplicationProcess application_{root_.path()};
  std::string token_;
  test_support::HostReady ready_;
  fs::path sops_;
};

// One long run over shared drafts: the list is checked first, then the rows save, write images and
// delete in turn. Revisions and files carry over from row to row, so inserting or moving a
// successful save changes the numbers that later rows expect.
TEST_F(DraftStoreProcess, ListsOpensSavesAndDeletesDraftsAsTheStoreSays) {
  // Planted after start-up, which would otherwise finish the capture left capturing.
  EXPECT_EQ(call("list_sop_drafts", "{}"), "[]") << "no sops folder";
  // Four events but two screenshots, so the step count is 2. "Mail" appears twice and is listed
  // once, while "mail" stays a separate app because names are compared with their case.
  plant(kPlain, kPlain, CaptureStatus::Done, 300,
        {event("Mail", "s1"), event("Safari", std::nullopt), event("Mail", "s2"), event("mail", std::nullopt)});
  plant_file(image(kPlain, "s1.png"), png_bytes(16));
  // This draft and the next three must stay out of the list: one is unfinished, one has a folder
  // name that is no id, one has no capture and one has a capture naming another draft. Those with
  // a capture carry the time 900, so they would come first if they slipped in.
  plant(kCapturing, kCapturing, CaptureStatus::Capturing, 900);
  plant("not-a-uuid", "not-a-uuid", CaptureStatus::Done, 900);
  plant_file(image(kNoCapture, "n1.png"), png_bytes(24, 'n'));
  plant(kForeignId, kPlain, CaptureStatus::Done, 900);
  // The image k1 is never planted, so this draft counts one step but has no cover.
  plant(kCompact, kCompact, CaptureStatus::Done, 300, {event(std::nullopt, "k1")});
  plant(kGuide, kGuide, CaptureStatus::Done, 500, {event("Files", "g0")});
  // The document overrides the capture for title, update time and step count. Of its five blocks,
  // "Step" and the bare string do not count, which leaves 3. The first step has no asset id, so
  // the cover comes from the next one, g2; the apps still come from the capture.
  plant_file(folder(kGuide) / "sop.json",
             R"({"title":"Guide G","blocks":[{"kind":"Step"},{"kind":"step","image":{}},)"
             R"({"kind":"step","image":{"assetId":"g2"}},"text",{"kind":"step","image":{"assetId":"g3"}}]})",
             at_unix_ms(kDocumentTimeMs));
  plant_file(image(kGuide, "g2.png"), png_bytes(16));
  plant(kEmptyArray, kEmptyArray, CaptureStatus::Done, 400, {event(std::nullopt, "e1")});
  // An array parses but has no blocks, so the summary shows 0 steps and the file's time instead of
  // falling back to the one screenshot in the capture.
  plant_file(folder(kEmptyArray) / "sop.json", "[]", at_unix_ms(kDocumentTimeMs));
  plant(kBroken, kBroken, CaptureStatus::Done, 200, {event(std::nullopt, "b1"), event(std::nullopt, "b2")});
  // Text that does not parse is treated as no document: the title is empty, and the 2 steps and
  // the time 207 come from the capture.
  plant_file(folder(kBroken) / "sop.json", R"({"title":"lost","blocks":[)");
  plant(kLostCover, kLostCover, CaptureStatus::Done, 100);
  // The first named image is missing and the second exists, yet the expected cover is null: the
  // search stops at the first step that names an image.
  plant_file(folder(kLostCover) / "sop.json",
             R"({"blocks":[{"kind":"step","image":{"assetId":"gone"}},{"kind":"step","image":{"assetId":"here"}}]})",
             at_unix_ms(kDocumentTimeMs));
  plant_file(image(kLostCover, "here.png"), png_bytes(16));

  // Drafts created at the same time keep the order of the folder's listing.
  std::vector<std::string> ties;
  // Directory iteration has no specified order, so the expected order of the two drafts created at
  // 300 is read from the folder instead of being written into the test.
  for (const auto& entry : fs::directory_iterator(sops_)) {
    const std::string name = entry.path().filename().string();
    if (name == kPlain || name == kCompact) ties.push_back(name);
  }
  ASSERT_EQ(ties.size(), 2u);
  const std::string plain_summary =
      summary_text(kPlain, "", 300, 307, 2, image(kPlain, "s1.png"), {"Mail", "Safari", "mail"}, folder(kPlain));
  const std::string compact_summary = summary_text(kCompact, "", 300, 307, 1, std::nullopt, {}, folder(kCompact));
  const std::string listed =
      "[" +
      summary_text(kGuide, "Guide G", 500, kDocumentTimeMs, 3, image(kGuide, "g2.png"), {"Files"}, folder(kGuide)) +
      "," + summary_text(kEmptyArray, "", 400, kDocumentTimeMs, 0, std::nullopt, {}, folder(kEmptyArray)) + "," +
      (ties[0] == kPlain ? plain_summary + "," + compact_summary : compact_summary + "," + plain_summary) + "," +
      summary_text(kBroken, "", 200, 207, 2, std::nullopt, {}, folder(kBroken)) + "," +
      summary_text(kLostCover, "", 100, kDocumentTimeMs, 2, std::nullopt, {}, folder(kLostCover)) + "]";

  const std::string base = R"(,"baseRevision":)";
  // A document whose pretty form is exactly the limit: {\n  "blocks": [],\n  "pad": "…"\n}
  const std::string frame = "{\n  \"blocks\": [],\n  \"pad\": \"\"\n}";
  // The limit of 8,388,608 bytes applies to the indented text that reaches the disk, not to the
  // compact text sent here. The empty frame takes 31 bytes, so the pad is 8,388,577 characters
  // long.
  const std::string at_limit = R"({"blocks":[],"pad":")" + std::string(8'388'608 - frame.size(), 'x') + R"("})";
  // One character more than the limit once indented. The compact form of this document is just
  // 8,388,600 bytes, so a check on the text as received would let it through.
  const std::string over_limit = R"({"blocks":[],"pad":")" + std::string(8'388'609 - frame.size(), 'x') + R"("})";
  // The start and end of a draft reply are checked separately, which leaves the rest of the
  // capture free of an exact match here.
  const std::string draft_reply_tail = R"(,"dir":)" + json::to_compact(json::Value(folder(kPlain).string())) +
                                       R"(,"assetsDir":)" +
                                       json::to_compact(json::Value((folder(kPlain) / "assets").string())) + "}";

  // `call` is a function so that the request goes out when its row is reached, after the earlier
  // rows have taken effect, and not while the table is being built.
  struct Row {
    std::string what;
    std::function<std::string()> call;
    std::string expected;  // "!" marks a failure's sentence; empty: checked by `then`
    std::function<void(const std::string& reply)> then = nullptr;
  };
  // The file is read when the returned check runs, after the refused save, and compared with the
  // literal text the caller gives.
  const auto unchanged_document = [this](std::string_view id, std::string before) {
    return [this, id, before = std::move(before)](const std::string&) {
      EXPECT_EQ(test_support::read_file_text(folder(id) / "sop.json"), before);
    };
  };
  const std::vector<Row> rows = {
      {"the list: finished drafts, newest first", [&] { return call("list_sop_drafts", "{}"); }, listed},
      {"an unsaved draft", [&] { return call("get_sop_draft", R"({"id":")" + std::string(kPlain) + R"("})"); }, "",
       [&](const std::string& reply) {
         EXPECT_TRUE(reply.starts_with(R"({"capture":{"format":"vantorix.sop-capture","version":1,"id":")")) << reply;
         EXPECT_TRUE(reply.ends_with(R"(},"document":null,"revision":0)" + draft_reply_tail)) << reply;
       }},
      {"the 32-digit form", [&] { return call("get_sop_draft", R"({"id":")" + std::string(kCompact) + R"("})"); }, "",
       [&](const std::string& reply) { EXPECT_TRUE(reply.starts_with(R"({"capture":{)")) << reply; }},
      {"the 32-digit form names its own folder",
       [&] { return call("get_sop_draft", R"({"id":"9a3e5c2b-8f1d-4e6a-9b0c-7d2e1f3a4b5c"})"); },
       "!That SOP no longer exists"},
      {"urn form", [&] { return call("get_sop_draft", R"({"id":"urn:uuid:)" + std::string(kPlain) + R"("})"); },
       "!That SOP no longer exists"},
      {"an id that climbs out", [&] { return call("get_sop_draft", R"({"id":"../sops"})"); }, "!Not a Vantorix SOP"},
      // Saves: each check in order, nothing written before the first that fails.
      {"not an id, too large", [&] { return save("nope", over_limit); }, "!Not a Vantorix SOP"},
      {"no capture, not a document", [&] { return save(kNoCapture, "[]"); }, "!That SOP no longer exists"},
      {"still capturing, not a document", [&] { return save(kCapturing, "[]"); }, "!This SOP is still being captured"},
      {"blocks not a list", [&] { return save(kPlain, R"({"blocks":{}})"); }, "!Not a SOP document"},
      {"too large, with a conflicting base", [&] { return save(kPlain, over_limit, base + "7"); },
       "!This SOP is too large to save",
       [&](const std::string&) { EXPECT_FALSE(fs::exists(folder(kPlain) / "sop.json")); }},
      {"exactly the limit", [&] { return save(kPlain, at_limit, base + "0"); }, "1",
       [&](const std::string&) { EXPECT_EQ(fs::file_size(folder(kPlain) / "sop.json"), 8'388'608u); }},
      {"keys written in byte order", [&] { return save(kPlain, R"({"title":"T","blocks":[],"Z":1})", base + "1"); },
       "2",
       [&](const std::string&) {
         // "Z" sorts before "blocks" because upper-case letters have lower byte values, although
         // the request sent "title" first.
         EXPECT_EQ(test_support::read_file_text(folder(kPlain) / "sop.json"),
                   "{\n  \"Z\": 1,\n  \"blocks\": [],\n  \"title\": \"T\"\n}");
         // The document is indented but the revision file is compact, and its number equals the
         // one in the reply.
         EXPECT_EQ(test_support::read_file_text(folder(kPlain) / "revision.json"), R"({"revision":2})");
       }},
      {"no base revision", [&] { return save(kPlain, R"({"blocks":[]})", base + "null"); }, "3"},
      {"no base revision key", [&] { return save(kPlain, R"({"blocks":[]})"); }, "4"},
      {"base revision current", [&] { return save(kPlain, R"({"title":"kept","blocks":[]})", base + "4"); }, "5"},
      {"a stale base revision", [&] { return save(kPlain, R"({"blocks":[]})", base + "3"); },
       "!This SOP changed outside the review (now at revision 5, the review has 3).",
       unchanged_document(kPlain, "{\n  \"blocks\": [],\n  \"title\": \"kept\"\n}")},
      {"overwrite false is no overwrite",
       [&] { return save(kPlain, R"({"blocks":[]})", base + R"(3,"overwrite":false)"); },
       "!This SOP changed outside the review (now at revision 5, the review has 3)."},
      {"the user keeps their changes", [&] { return save(kPlain, R"({"blocks":[]})", base + R"(3,"overwrite":true)"); },
       "6"},
      // Images: checks in order, write-once.
      {"JSON body, no headers", [&] { return call("write_sop_asset", "{}"); }, "!Expected the image bytes"},
      {"no SOP id, not a PNG",
       [&] {
         // The body is no PNG either, so this reply shows that the SOP id header is checked before
         // the bytes.
         return call_raw("write_sop_asset", {{"asset-id", "a"}}, "text");
       },
       "!Missing the SOP id"},
      {"SOP id not ASCII", [&] { return write_asset(std::string(kPlain) + "\xC3\xA9", "a", png_bytes(8)); },
       "!Missing the SOP id"},
      {"no image id, not a PNG",
       [&] {
         // As above, two things are wrong, and the missing image id has to be reported before the
         // body.
         return call_raw("write_sop_asset", {{"sop-id", std::string(kPlain)}}, "text");
       },
       "!Missing the image id"},
      {"7 bytes, bad SOP id", [&] { return write_asset("nope", "a", png_bytes(7)); }, "!Not a PNG image"},
      {"no signature", [&] { return write_asset(kPlain, "a", std::string(64, 'x')); }, "!Not a PNG image"},
      {"one byte over 64 MiB", [&] { return write_asset(kPlain, "a", png_bytes(67'108'865)); }, "!Not a PNG image"},
      {"not an id", [&] { return write_asset("nope", "a", png_bytes(8)); }, "!Not a Vantorix SOP"},
      {"no capture", [&] { return write_asset(kNoCapture, "a", png_bytes(8)); }, "!That SOP no longer exists"},
      {"image id that climbs out", [&] { return write_asset(kPlain, "../x", png_bytes(8)); }, "!Not a SOP image"},
      {"exactly 64 MiB", [&] { return write_asset(kPlain, "big", png_bytes(67'108'864)); },
       json::to_compact(json::Value(image(kPlain, "big.png").string())),
       [&](const std::string&) { EXPECT_EQ(fs::file_size(image(kPlain, "big.png")), 67'108'864u); }},
      {"while capturing", [&] { return write_asset(kCapturing, "c1", png_bytes(9)); },
       json::to_compact(json::Value(image(kCapturing, "c1.png").string()))},
      {"the same id again", [&] { return write_asset(kPlain, "big", png_bytes(12, 'z')); },
       "!That image already exists",
       [&](const std::string&) { EXPECT_EQ(fs::file_size(image(kPlain, "big.png")), 67'108'864u); }},
      {"read an image of a draft without capture",
       [&] { return call("read_sop_asset", R"({"id":")" + std::string(kNoCapture) + R"(","assetId":"n1"})"); },
       png_bytes(24, 'n')},
      {"read a missing image",
       [&] { return call("read_sop_asset", R"({"id":")" + std::string(kPlain) + R"(","assetId":"none"})"); },
       "!That image no longer exists"},
      {"read a bad image id",
       [&] { return call("read_sop_asset", R"({"id":")" + std::string(kPlain) + R"(","assetId":".s1"})"); },
       "!Not a SOP image"},
      // Deleting: into the Trash, never another draft.
      {"delete a draft without capture",
       [&] { return call("delete_sop_draft", R"({"id":")" + std::string(kNoCapture) + R"("})"); },
       "!That SOP no longer exists"},
      {"delete", [&] { return call("delete_sop_draft", R"({"id":")" + std::string(kGuide) + R"("})"); }, "null",
       [&](const std::string&) {
         EXPECT_FALSE(fs::exists(folder(kGuide)));
         // The whole folder moves under its own id, so the capture and the images are both looked
         // for in the Trash.
         const fs::path trashed = root_.path() / "data" / "Trash" / "files" / kGuide;
         EXPECT_TRUE(fs::exists(trashed / "capture.json"));
         EXPECT_TRUE(fs::exists(trashed / "assets" / "g2.png"));
         EXPECT_TRUE(fs::exists(folder(kForeignId))) << "the draft whose capture names another stays";
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string reply = row.call();
    if (!row.expected.empty()) {
      // Bounds what a mismatch prints, since some requests and files here run to megabytes. Text
      // beyond the first 2000 characters is not compared, so an assertion about it belongs in
      // `then`.
      EXPECT_EQ(reply.substr(0, 2000), row.expected.substr(0, 2000));
    }
    if (row.then) row.then(reply);
  }
}

// Each save judges the images by the document it has just been given, so an image kept by the
// first save can go with the second.
TEST_F(DraftStoreProcess, ASaveRemovesOnlyOldImagesNoDocumentNames) {
  plant(kPlain, kPlain, CaptureStatus::Done, 300);
  // The list mixes images a save may remove with names it must leave alone. It holds both "c.png"
  // and "c.PNG", so it needs a file system that tells case apart.
  for (const char* name : {"a.png", "b.png", "c.png", "c.PNG", ".hidden.png", "notes.txt", "x.y.png", "x.z.png"}) {
    plant_file(image(kPlain, name), png_bytes(8));
  }
  // Written by a second writer just before its document: spared.
  plant_file(image(kPlain, "fresh.png"), png_bytes(8), fs::file_time_type::clock::now());
  const auto remaining = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder(kPlain) / "assets")) {
      names.push_back(entry.path().filename().string());
    }
    // Folder order is unspecified, so the names are sorted by byte value, and the expected lists
    // must be written in that order.
    std::ranges::sort(names);
    return names;
  };
  // Three different keys at different depths keep an image: assetId, logoAssetId and
  // renderedAssetId. The number 7 under assetId names nothing and must not make the save fail.
  ASSERT_EQ(save(kPlain, R"({"blocks":[{"kind":"step","image":{"assetId":"a"}}],"theme":{"logo":{"logoAssetId":"b"}},)"
                         R"("other":{"renderedAssetId":"x.y","assetId":7}})"),
            "1");
  // Just c.png and x.z.png go. The id of "x.y.png" is "x.y", so only the final extension is
  // dropped when matching a file to the document.
  EXPECT_EQ(remaining(),
            (std::vector<std::string>{".hidden.png", "a.png", "b.png", "c.PNG", "fresh.png", "notes.txt", "x.y.png"}));
  ASSERT_EQ(save(kPlain, R"({"blocks":[]})"), "2");
  // With no names left in the document, a, b and x.y go too. The rest stay for their own reasons:
  // a leading dot is no valid id, "PNG" is not the expected extension, the text file is no image,
  // and the fresh one is too new.
  EXPECT_EQ(remaining(), (std::vector<std::string>{".hidden.png", "c.PNG", "fresh.png", "notes.txt"}));
}

}  // namespace
}  // namespace vantorix::sop
