#include "app/commands/guide_cloud_commands.h"

#include "cloud/sharing/guides/guide_turns.h"
#include "cloud/sharing/upload_fixture.h"
#include "common/json/json.h"
#include "library/project/library.h"
#include "platform/fake/fake_trash.h"
#include "sop/file/capture_file.h"

#include "support/command_harness.h"
#include "support/file_text.h"
#include "support/png_bytes.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using test_support::CloudStandIn;
using test_support::CommandHarness;
using Answer = test_support::UploadFixture::FunctionAnswer;

constexpr std::string_view kId = "0f8fad5b-d9cb-469f-a165-70867728950e";
// Has 32 characters, the length a stored upload id needs in order to be used again.
constexpr std::string_view kUid = "0123456789abcdef0123456789abcdef";

// The guide commands through the dispatcher, for a captured draft with two images, signed in over
// the web application, backend and object store stand-ins. The cloud state goes into the
// registry at the first call, so a test may first put the person in an organisation.
class GuideCloudCommands : public test_support::UploadFixture {
 protected:
  // Builds the draft on disk and default backend answers under which each step succeeds. A test
  // replaces an answer by setting the same function name again.
  GuideCloudCommands() {
    sop::SopCaptureFile capture;
    capture.id = std::string(kId);
    EXPECT_TRUE(sop::write_sop_capture(draft_, capture));
    fs::create_directories(draft_ / "assets");
    // The sizes matter: 1280 and 720 are expected again in the registration call for this image.
    test_support::write_file_text(draft_ / "assets" / "step-1.png", test_support::png_bytes(1280, 720));
    test_support::write_file_text(draft_ / "assets" / "step-2.png", test_support::png_bytes(640, 480));
    harness_.states().manage(library::Library(library_.path(), std::make_shared<platform::fake::FakeTrash>(library_.path())));
    harness_.states().manage(cloud::GuideUploadTurns{});
    answer("sops:create", [](const json::Value&) { return Answer{R"({"sopId":"sopAbc","revision":1})"}; });
    // The returned id contains the storage id, so a reply such as "cloud-storage-1" also shows
    // which upload was registered.
    answer("sops:registerAsset", [](const json::Value& args) {
      return Answer{R"({"assetId":"cloud-)" + args.find("storageId")->as_string() + "\"}"};
    });
    answer("sops:save", [](const json::Value&) { return Answer{R"({"revision":2})"}; });
  }

  // The draft's id is written first, so more_arguments must start with a comma. The cloud state
  // has to be in the registry before the dispatcher looks for it, which is why serve_cloud comes
  // first.
  std::string call(std::string name, const std::string& more_arguments = "", std::string window = "main") {
    serve_cloud();
    return CommandHarness::marked_text(harness_.call(std::move(name), R"({"id":")" + std::string(kId) + "\"" +
                                                                          more_arguments + "}",
                                                     std::move(window), std::chrono::seconds(40)));
  }
  // Takes the complete JSON arguments, for calls whose id is not the draft's.
  std::string call_with(std::string name, const std::string& arguments, std::string window = "main") {
    serve_cloud();
    return CommandHarness::marked_text(
        harness_.call(std::move(name), arguments, std::move(window), std::chrono::seconds(40)));
  }
  // Serialising the title quotes and escapes it, so titles with special characters can be passed.
  std::string begin(std::string_view title = "Onboarding") {
    return call("sop_cloud_begin", R"(,"title":)" + json::to_compact(std::string(title)));
  }
  std::string asset(std::string_view asset_id) {
    return call("sop_cloud_asset", R"(,"assetId":)" + json::to_compact(std::string(asset_id)));
  }
  std::string save(const std::string& more = "") { return call("sop_cloud_save", R"(,"document":{"title":"T"})" + more); }

  // A stored link for the current backend, with the fields a test changes.
  std::string link_text(const std::string& more = R"(,"uploadedAt":5)") const {
    // Revision 3 is the starting point for the save tests: a save whose reply gives no usable
    // revision moves it to 4.
    return R"({"convexUrl":")" + backend_.url() + R"(","sopId":"sopAbc","uid":")" + std::string(kUid) +
           R"(","revision":3)" + more + "}";
  }
  void plant_link(const std::string& text) const { test_support::write_file_text(draft_ / "cloud.json", text); }
  // An absent file gives nullopt and not an empty string, so tests can tell a deleted link from an
  // emptied one.
  std::optional<std::string> stored_link() const {
    if (!fs::exists(draft_ / "cloud.json")) return std::nullopt;
    return test_support::read_file_text(draft_ / "cloud.json");
  }
  // Expects the file to exist and to hold valid JSON. Tests call it after a step that has written
  // the link.
  json::Value stored() const { return *json::parse(*stored_link()); }

  // After the first call the state has moved out of the fixture's cloud_, so it must be reached
  // through the registry.
  cloud::Cloud& cloud() {
    serve_cloud();
    return *harness_.states().find<cloud::Cloud>();
  }
  void set_web_url(std::string url) { cloud().connection_settings().lock()->web_url = std::move(url); }
  // choose() of the fixture, once the state is in the registry.
  void make_active(const std::optional<std::string>& organization) {
    auto map = cloud().tenant_map().lock();
    if (organization) {
      map->entries["user_abc"] = *organization;
    } else {
      // With no entry for the user, the personal account is the active one.
      map->entries.erase("user_abc");
    }
  }

  // Declared before draft_, whose path is built from it, and destroyed after the harness that uses
  // the folder.
  test_support::TemporaryFolder library_;
  fs::path draft_ = library_.path() / "sops" / std::string(kId);
  CommandHarness harness_{guide_cloud_commands()};

 private:
  void serve_cloud() {
    // The exchange leaves cloud_ null, so the state is moved once and later calls do nothing.
    // Changes a test makes through cloud_ must come before this.
    if (cloud_) harness_.states().manage(std::move(*std::exchange(cloud_, nullptr)));
  }
};

TEST_F(GuideCloudCommands, ALinkCountsOnlyWhenItReadsWasMadeOnThisBackendNamesAGuideAndWasSaved) {
  // The address differs from the current backend's by one trailing slash, which is enough for the
  // link not to count: addresses are compared exactly.
  const std::string other_backend =
      R"({"convexUrl":")" + backend_.url() + R"(/","sopId":"sopAbc","uid":"u","revision":3,"uploadedAt":5})";
  const struct {
    std::string file;
    std::string link;  // the reply of sop_cloud_link
    std::string save;  // the start of the reply of sop_cloud_save
  } rows[] = {
      {other_backend, "null", "!Start the upload first"},
      {"{not json", "null", "!Start the upload first"},
      {R"({"convexUrl":")" + backend_.url() + R"(","sopId":"sopAbc","uid":"u","uploadedAt":5})", "null",
       "!Start the upload first"},
      {link_text().replace(link_text().find("sopAbc"), 6, ""), "null", "!Start the upload first"},
      // Begun but never saved: no copy to show, but the first save goes ahead.
      {link_text(""), "null", R"({"status":"saved")"},
      {link_text(), link_text(R"(,"assets":{},"uploadedAt":5,"url":"")"), R"({"status":"saved")"},
  };
  // Each row is read first and saved second, because a successful save rewrites the file. The
  // reply to the last row shows the defaults filled in for assets and url.
  for (const auto& row : rows) {
    plant_link(row.file);
    EXPECT_EQ(call("sop_cloud_link"), row.link) << row.file;
    EXPECT_TRUE(save().starts_with(row.save)) << row.file;
    if (row.save.front() == '!') {
      EXPECT_EQ(stored_link(), row.file) << "a link that does not count stays as it was";
    }
  }
  // The last two rows are the ones whose save goes out, which makes two calls for six rows.
  EXPECT_EQ(calls_to("sops:save").size(), 2u) << "nothing is sent without a link";
  EXPECT_EQ(call("sop_cloud_link").substr(0, 1), "{");
  // Neither id can name a draft, so both are refused before any link is looked for.
  for (const std::string& id : {std::string("../escape"), std::string("")}) {
    EXPECT_EQ(call_with("sop_cloud_link", R"({"id":")" + id + "\"}"), "!Not a Vantorix SOP");
  }
}

TEST_F(GuideCloudCommands, BeginMakesOneCopyAndWritesItsLinkWhole) {
  // The two trailing slashes must disappear: the expected link has a single one before "sops".
  set_web_url(web_.url() + "//");
  // Revision 0 is stored as 1, and the space in the id has to be encoded in the link's url but
  // kept in sopId.
  answer("sops:create", [](const json::Value&) { return Answer{R"({"sopId":"sop Abc","revision":0})"}; });
  const std::string title = "  " + std::string(198, 'x') + "\xC3\xA9";  // 201 characters, leading spaces
  const std::string reply = begin(title);
  ASSERT_EQ(reply.front(), '{') << reply;
  const auto created = calls_to("sops:create");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].kind, "mutation");
  // The title is cut to 160 characters, here two spaces and 158 x's, and the leading spaces stay.
  EXPECT_EQ(created[0].args.find("title")->as_string(), title.substr(0, 160));
  const std::string uid = created[0].args.find("uid")->as_string();
  // The upload id is chosen on this side, so the test takes it from the request that was sent and
  // expects it in both the reply and the file.
  EXPECT_EQ(uid.size(), 32u);
  EXPECT_EQ(uid.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(uid[12], '4') << "a version-4 UUID";
  const std::string expected = R"({"convexUrl":")" + backend_.url() + R"(","sopId":"sop Abc","uid":")" + uid +
                               R"(","revision":1,"assets":{},"uploadedAt":null,"url":")" + web_.url() +
                               R"(/sops/sop+Abc"})";
  EXPECT_EQ(reply, expected);
  // The file is written with indentation, so both sides are parsed and compared in compact form.
  // The layout is checked separately below.
  EXPECT_EQ(json::to_compact(stored()), json::to_compact(*json::parse(expected)));
  const std::string file = *stored_link();
  EXPECT_NE(file.find("{\n  \"convexUrl\": "), std::string::npos) << "pretty, two spaces: " << file;
  // Each key must be found at or after the previous one, which fixes the order of the keys in the
  // file.
  std::size_t previous = 0;
  for (const char* key : {"\"convexUrl\"", "\"sopId\"", "\"uid\"", "\"revision\"", "\"assets\"", "\"uploadedAt\"", "\"url\""}) {
    const std::size_t at = file.find(key);
    EXPECT_TRUE(at != std::string::npos && at >= previous) << key << " out of order in " << file;
    previous = at;
  }
  EXPECT_EQ(file.find("orgId"), std::string::npos) << "no organisation, no key";

  // A different title is passed this time, and the reply is still the first link, unchanged.
  EXPECT_EQ(begin(), expected) << "the second begin returns the stored link";
  EXPECT_EQ(calls_to("sops:create").size(), 1u) << "and sends nothing";
}

TEST_F(GuideCloudCommands, BeginReadsTheCreateReplyByItsRules) {
  // The revision is cut to a whole number and is at least 1: 7.9 gives 7, while 0, -3.5, a missing
  // value and the string "9" give 1. Without a text sopId there is no guide to link to, so the
  // step fails.
  const struct {
    std::string reply;
    std::string result;  // the revision stored, or the failure
  } rows[] = {
      {R"({"sopId":"abc","revision":0})", "1"},
      {R"({"sopId":"abc","revision":-3.5})", "1"},
      {R"({"sopId":"abc","revision":7.9})", "7"},
      {R"({"sopId":"abc"})", "1"},
      {R"({"sopId":"abc","revision":"9"})", "1"},
      {R"({"sopId":5})", "!Vantorix did not create the guide"},
      {R"(null)", "!Vantorix did not create the guide"},
  };
  for (const auto& row : rows) {
    // With a link left from the previous row, beginning would return that link and never read the
    // new reply.
    fs::remove(draft_ / "cloud.json");
    answer("sops:create", [&row](const json::Value&) { return Answer{row.reply}; });
    const std::string reply = begin();
    if (row.result.front() == '!') {
      EXPECT_EQ(reply, row.result) << row.reply;
      EXPECT_FALSE(stored_link()) << row.reply;
    } else {
      EXPECT_EQ(std::to_string(*stored().find("revision")->to_u64()), row.result) << row.reply;
    }
  }
  // The "Uncaught Error: " prefix is dropped, and the backend's own words reach the user.
  answer("sops:create", [](const json::Value&) { return Answer{std::nullopt, "Uncaught Error: Guide limit reached"}; });
  fs::remove(draft_ / "cloud.json");
  EXPECT_EQ(begin(), "!Guide limit reached");
  // Without capture.json the folder no longer counts as a guide, although its images are still
  // there.
  fs::remove_all(draft_ / "capture.json");
  EXPECT_EQ(begin(), "!That SOP no longer exists");
}

TEST_F(GuideCloudCommands, BeginKeepsAStoredUploadIdOfTheRightLengthAcrossBackends) {
  // The ids have 32, 31 and 33 characters. The first has "c" where a version-4 UUID has "4" and is
  // kept all the same, so a stored id is not held to that form.
  const struct {
    std::string uid;
    bool is_kept;
  } rows[] = {{std::string(kUid), true}, {std::string(kUid.substr(1)), false}, {std::string(kUid) + "a", false}};
  for (const auto& row : rows) {
    // Made on another backend: a new copy is made here.
    plant_link(R"({"convexUrl":"https://other.example","sopId":"sopOld","uid":")" + row.uid +
               R"(","revision":4,"uploadedAt":5})");
    ASSERT_EQ(begin().front(), '{');
    // The calls of all rows accumulate, so the last one belongs to this row.
    const std::string sent = calls_to("sops:create").back().args.find("uid")->as_string();
    EXPECT_EQ(sent == row.uid, row.is_kept) << row.uid;
    EXPECT_EQ(sent.size(), 32u);
    EXPECT_EQ(stored().find("convexUrl")->as_string(), backend_.url()) << "only this backend's link remains";
  }
}

TEST_F(GuideCloudCommands, AnImageIsUploadedRegisteredAndMappedOnce) {
  ASSERT_EQ(begin().front(), '{');
  // The first upload is stored as "storage-1", and the default answer puts "cloud-" before it.
  EXPECT_EQ(asset("step-1"), R"("cloud-storage-1")");
  const auto registered = calls_to("sops:registerAsset");
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0].kind, "action");
  // Width and height match the size the fixture gave step-1.png.
  EXPECT_EQ(json::to_compact(registered[0].args),
            R"({"height":720,"role":"image","sopId":"sopAbc","storageId":"storage-1","width":1280})");
  const auto begun = calls_to("multipartUploads:begin");
  ASSERT_EQ(begun.size(), 1u);
  EXPECT_EQ(begun[0].args.find("fileName")->as_string(), "step-1.png");
  EXPECT_EQ(begun[0].args.find("contentType")->as_string(), "image/png");
  ASSERT_FALSE(progress_events().empty());
  // Progress for a guide is reported under its id with "sop-" in front and with its own stage
  // name.
  EXPECT_NE(progress_events().back().find(R"("projectId":"sop-)" + std::string(kId) + R"(")"), std::string::npos);
  EXPECT_NE(progress_events().back().find(R"("stage":"sop")"), std::string::npos);
  EXPECT_EQ(json::to_compact(*stored().find("assets")), R"({"step-1":"cloud-storage-1"})");

  // Mapped already: the stored id, even with the file gone, and nothing sent or written.
  fs::remove(draft_ / "assets" / "step-1.png");
  const std::string before = *stored_link();
  const auto calls_before = calls().size();
  EXPECT_EQ(asset("step-1"), R"("cloud-storage-1")");
  EXPECT_EQ(calls().size(), calls_before);
  EXPECT_EQ(stored_link(), before);
}

TEST_F(GuideCloudCommands, AnImageThatCannotBeKeptLeavesTheLinkAsItWas) {
  // Starts with the PNG signature but has no header from which a size can be read. It is used
  // after the loop.
  test_support::write_file_text(draft_ / "assets" / "damaged.png", "\x89PNG\r\n\x1a\n and no header");
  // The rows fail at different points: the name, the missing file, the registration's reply, the
  // registration itself, and the upload. What a row arranges stays in force for the next ones,
  // which works because the 503 comes last and stops the upload before any registration.
  const struct {
    std::string asset_id;
    std::function<void()> arrange;
    std::string reply;
  } rows[] = {
      {"../step-1", [] {}, "!Not a SOP image"},
      {".hidden", [] {}, "!Not a SOP image"},
      {"step-9", [] {}, "!A screenshot of this guide is missing"},
      {"step-2",
       [this] {
         answer("sops:registerAsset", [](const json::Value&) { return Answer{R"({"id":"x"})"}; });
       },
       "!Vantorix did not keep the image"},
      {"step-2",
       [this] {
         answer("sops:registerAsset", [](const json::Value&) { return Answer{std::nullopt, "Uncaught Error: Quota"}; });
       },
       "!Quota"},
      {"step-2",
       [this] { store([](const CloudStandIn::Request&, int) { return CloudStandIn::Answer{503, "busy"}; }); },
       "!Storage refused part 1 (503 Service Unavailable)"},
  };
  ASSERT_EQ(begin().front(), '{');
  const std::string before = *stored_link();
  for (const auto& row : rows) {
    row.arrange();
    EXPECT_EQ(asset(row.asset_id), row.reply) << row.asset_id;
    // No failed attempt may leave an entry behind. Otherwise the next step-2 row would return the
    // mapped id without sending anything.
    EXPECT_EQ(stored_link(), before) << row.asset_id;
  }

  // A header that does not read costs only the size.
  answer("sops:registerAsset", [](const json::Value&) { return Answer{R"({"assetId":"cloud-d"})"}; });
  // Puts a working store back after the 503. Each part is answered with an ETag taken from the
  // request's target.
  store([](const CloudStandIn::Request& request, int) {
    return CloudStandIn::Answer{200, "", "", {}, {{"ETag", "\"etag-" + request.target.substr(6) + "\""}}};
  });
  EXPECT_EQ(asset("damaged"), R"("cloud-d")");
  // An unknown size is left out of the call altogether and not sent as zero.
  EXPECT_EQ(calls_to("sops:registerAsset").back().args.find("width"), nullptr);
  EXPECT_EQ(calls_to("sops:registerAsset").back().args.find("height"), nullptr);

  fs::remove(draft_ / "cloud.json");
  EXPECT_EQ(asset("step-1"), "!Start the upload first");
}

TEST_F(GuideCloudCommands, ImagesRegisteredAtOnceAreAllMapped) {
  // Besides making the link, this first call moves the cloud state into the registry, so the two
  // threads below do not both try to do so.
  ASSERT_EQ(begin().front(), '{');
  // Atomic and shared, because the two registrations may be answered at the same time. Each one
  // still gets a different number.
  auto next = std::make_shared<std::atomic<int>>(0);
  answer("sops:registerAsset", [next](const json::Value&) {
    return Answer{R"({"assetId":"cloud-)" + std::to_string(++*next) + "\"}"};
  });
  // The async policy starts a real thread. Under the default policy the two calls could run one
  // after the other inside get().
  auto first = std::async(std::launch::async, [this] { return asset("step-1"); });
  auto second = std::async(std::launch::async, [this] { return asset("step-2"); });
  // Which image gets which number depends on timing, so the replies are compared as a set.
  const std::set<std::string> replies = {first.get(), second.get()};
  EXPECT_EQ(replies, (std::set<std::string>{R"("cloud-1")", R"("cloud-2")"}));
  EXPECT_EQ(stored().find("assets")->size(), 2u) << "neither rewrite dropped the other's entry";
}

TEST_F(GuideCloudCommands, SaveAdvancesTheRevisionAndKeepsOnlyAWellFormedFingerprint) {
  // The planted link has revision 3, and a save must bring it to at least 4: replies of -2, 2 or
  // nothing give 4, while 7.9 gives 7 and 9 gives 9. A fingerprint is kept if it is hexadecimal in
  // either case and not empty. 64 digits are accepted and 65 are not, and the "g" in "abcdeg"
  // rules that one out.
  const struct {
    std::string reply;
    std::string fingerprint;  // as sent, JSON
    std::uint64_t revision;
    bool keeps_fingerprint;
  } rows[] = {
      {R"({"ok":true})", R"(")" + std::string(64, 'a') + "\"", 4, true},
      {R"({"revision":-2})", R"(")" + std::string(65, 'a') + "\"", 4, false},
      {R"({"revision":7.9})", R"("")", 7, false},
      {R"({"revision":2})", R"("abcdeg")", 4, false},
      {R"(null)", "null", 4, false},
      {R"({"revision":9})", R"("0A9f")", 9, true},
  };
  for (const auto& row : rows) {
    // The link already has a fingerprint, so the rows that keep none also show that the old one is
    // removed when the new one is not well formed.
    plant_link(link_text(R"(,"uploadedAt":5,"fingerprint":"beef")"));
    answer("sops:save", [&row](const json::Value&) { return Answer{row.reply}; });
    const std::string reply = save(R"(,"force":true,"fingerprint":)" + row.fingerprint);
    ASSERT_TRUE(reply.starts_with(R"({"status":"saved","link":{"convexUrl")")) << reply;
    // Copies the value, because the parsed reply it belongs to is gone at the end of this
    // statement.
    const json::Value link = *json::parse(reply)->find("link");
    EXPECT_EQ(*link.find("revision")->to_u64(), row.revision) << row.reply;
    EXPECT_EQ(link.find("fingerprint") != nullptr, row.keeps_fingerprint) << row.fingerprint;
    // The planted time is 5, so a larger number shows that the save wrote a new one.
    EXPECT_GT(*link.find("uploadedAt")->to_u64(), 5u);
    EXPECT_EQ(json::to_compact(stored()), json::to_compact(link)) << "the file holds what the reply says";
  }
  const auto sent = calls_to("sops:save");
  EXPECT_EQ(sent.back().kind, "mutation");
  // The revision sent is the planted link's 3, which lets the backend notice a change made
  // elsewhere. The fingerprint stays in the local link and is not part of the call.
  EXPECT_EQ(json::to_compact(sent.back().args),
            R"({"document":{"title":"T"},"expectedRevision":3,"force":true,"sopId":"sopAbc"})");
  // Leaving force out sends an explicit false.
  save();
  EXPECT_EQ(calls_to("sops:save").back().args.find("force")->as_bool(), false);
}

TEST_F(GuideCloudCommands, ARefusedSaveIsAConflictAGoneCopyOrAFailure) {
  // The error data decides the outcome. The code must be exactly SOP_CONFLICT, since the
  // lower-case one is a plain failure. "Guide not found" in the data means the copy is gone, even
  // when it sits inside text that is not valid JSON. Data without a message falls back to a fixed
  // sentence.
  const struct {
    Answer answer;
    std::string reply;
    bool keeps_link;
  } rows[] = {
      {{std::nullopt, "Changed", R"({"code":"SOP_CONFLICT","message":"Someone else saved"})"},
       R"({"status":"conflict","message":"Someone else saved"})", true},
      {{std::nullopt, "Changed", R"({"code":"SOP_CONFLICT"})"},
       R"({"status":"conflict","message":"Vantorix refused the guide"})", true},
      {{std::nullopt, "x", R"({"code":"sop_conflict","message":"Not yours"})"}, "!Not yours", true},
      {{std::nullopt, "x", R"("Guide not found")"},
       R"({"status":"gone","message":"The Vantorix copy of this guide was deleted. Upload again to make a new one."})",
       false},
      {{std::nullopt, "x", R"x({"message":"Error: Guide not found (sopAbc)"})x"},
       R"({"status":"gone","message":"The Vantorix copy of this guide was deleted. Upload again to make a new one."})",
       false},
      {{std::nullopt, "x", "42"}, "!Vantorix refused the guide", true},
      // Without error data the backend's own wording is a plain failure, however it reads.
      {{std::nullopt, "Uncaught Error: Guide not found"}, "!Guide not found", true},
  };
  for (const auto& row : rows) {
    // Planted again for each row, because a copy that is gone takes the link with it.
    plant_link(link_text());
    answer("sops:save", [&row](const json::Value&) { return row.answer; });
    EXPECT_EQ(save(), row.reply);
    EXPECT_EQ(stored_link().has_value(), row.keeps_link) << row.reply;
    if (row.keeps_link) {
      EXPECT_EQ(stored_link(), link_text()) << row.reply;
    }
  }
}

TEST_F(GuideCloudCommands, ALinkOfAnotherOrganisationIsRefusedByEveryStepBeforeAnythingIsSent) {
  // Must come before the first command, while the fixture still holds the cloud state. From then
  // on make_active changes the active organisation.
  work_in_organization(std::nullopt);
  // The rows cover both directions: a link of an organisation while the personal account is
  // active, and links that do not belong to the active organisation.
  const struct {
    std::optional<std::string> active;
    std::string link_more;
    std::string message;
  } rows[] = {
      {std::nullopt, R"(,"uploadedAt":5,"orgId":"org_A1","orgName":"Acme")",
       "!This guide was uploaded to Acme. Switch to it to update it."},
      {"org_B2", R"(,"uploadedAt":5)", "!This guide was uploaded to your Personal account. Switch to it to update it."},
      {"org_B2", R"(,"uploadedAt":5,"orgId":"org_A1")",
       "!This guide was uploaded to your Personal account. Switch to it to update it."},
  };
  for (const auto& row : rows) {
    make_active(row.active);
    plant_link(link_text(row.link_more));
    EXPECT_EQ(begin(), row.message);
    EXPECT_EQ(asset("step-1"), row.message);
    EXPECT_EQ(save(), row.message);
    EXPECT_EQ(stored_link(), link_text(row.link_more));
  }
  // Other backend calls may have been made, so the check covers the guide functions and the start
  // of an upload.
  for (const auto& sent : calls()) EXPECT_FALSE(sent.path.starts_with("sops:")) << sent.path;
  EXPECT_TRUE(calls_to("multipartUploads:begin").empty());

  // The matching organisation passes, and a new copy records it.
  make_active("org_A1");
  // The link left by the last row belongs to org_A1, which is now active, so the same save that
  // was refused goes through.
  EXPECT_TRUE(save().starts_with(R"({"status":"saved")"));
  fs::remove(draft_ / "cloud.json");
  ASSERT_EQ(begin().front(), '{');
  EXPECT_EQ(stored().find("orgId")->as_string(), "org_A1");
  EXPECT_EQ(stored().find("orgName")->as_string(), "Acme");
}

TEST_F(GuideCloudCommands, SignedOutEveryStepSaysSoAndSendsNothing) {
  // Removes the stored session before the first command runs, so the cloud state finds no one
  // signed in.
  secrets_->remove("com.vantorix.desktop.session", session_account());
  // With a valid link in place, "Start the upload first" cannot be the answer. Even beginning,
  // which could return this link without sending anything, asks for a sign-in first.
  plant_link(link_text());
  for (const std::string& reply : {begin(), asset("step-1"), save()}) {
    EXPECT_EQ(reply, "!Sign in to Vantorix first");
  }
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace vantorix::app::commands
