/*
 * Exercises reading, changing and replacing the thumbnail of a recording's cloud copy, against a
 * library on disk and a backend whose functions are answered by path. The helpers turn each result
 * into text, with "!" before an error sentence, so that tests compare whole answers. They also
 * check which calls were made, since many refusals must come before any call. An update passes the
 * project's copy, the token and the change's own checks in that order, then makes its call and
 * reads the settings again.
 */
#include "cloud/video_settings/cloud_video_settings.h"

#include "cloud/sharing/upload_fixture.h"
#include "cloud/video_settings/cloud_thumbnail_replacement.h"
#include "common/json/json.h"
#include "library/library_fixture.h"
#include "library/project/project_store.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantorix::cloud {
namespace {

namespace json = common::json;
using library::test::LibraryFixture;
using library::test::minimal_project;
using library::test::test_id;
using test_support::UploadFixture;

const std::string kProjectId = test_id(11);
// "tok-1" is the live share token; ready() expects the share link to be built from it.
constexpr char kVideoRecord[] =
    R"({"_id":"video-5","title":"Launch","description":"What is new","visibility":"public","shareToken":"tok-1",)"
    R"("hasPassword":false,"allowComments":true,"allowReactions":false,"allowDownload":false})";

class CloudVideoSettingsTest : public UploadFixture, public LibraryFixture {
 protected:
  // Gives each function a working default. A test calls answer() again for the same path to
  // replace one of them.
  CloudVideoSettingsTest() {
    answer("videos:get", [](const json::Value&) { return FunctionAnswer{kVideoRecord}; });
    answer("videos:analytics", [](const json::Value&) {
      // Awkward numbers on purpose: ready() expects 12.5 views as 13, 4 viewers as 4, a negative
      // percentage as 0 and the string "9" as 0.
      return FunctionAnswer{R"({"totalViews":12.5,"uniqueViewers":4,"avgPercentWatched":-3,"completionRate":"9"})"};
    });
    for (const char* path : {"videos:update", "videoShares:setVisibility", "videoShares:regenerate",
                             "videoPasswords:setPassword", "videoActions:replaceThumbnail"}) {
      // A bare null is enough as the reply to a change, because the new settings come from the
      // read that follows.
      answer(path, [](const json::Value&) { return FunctionAnswer{"null"}; });
    }
  }

  // A shared recording with a thumbnail; the copy was made on `server` by `org_id`.
  void put_shared(std::string server, std::optional<std::string> org_id = std::nullopt,
                  std::optional<std::string> org_name = std::nullopt,
                  std::optional<std::string> thumbnail = "thumbnail.jpg") {
    library::Project project = minimal_project(kProjectId);
    // Passing no thumbnail leaves the name unset, and no file is written below.
    project.files.thumbnail = thumbnail;
    library::CloudCopy copy;
    copy.video_id = "video-5";
    copy.server = std::move(server);
    // Holds "tok-0" while the backend's record holds "tok-1", so a share link taken from the
    // project instead of the record would fail the comparison.
    copy.share_url = copy.server + "/v/tok-0";
    copy.org_id = std::move(org_id);
    copy.org_name = std::move(org_name);
    project.cloud = copy;
    put_project(project);
    // The 300 bytes are the size that the upload calls and progress events are expected to report.
    if (thumbnail) test_support::write_file_text(folder_of(kProjectId) / *thumbnail, std::string(300, 't'));
  }

  // The answer as the interface receives it: the status's text, or "!" and the sentence.
  std::string settings() {
    auto status = cloud_video_settings(library(), *cloud_, kProjectId);
    return status ? json::to_compact(*status) : "!" + status.error().display();
  }
  std::string update(const std::string& change) {
    // Both the parse and the read are used unchecked, so `change` must be a readable change; only
    // the checks made by update_cloud_video are tested through this helper.
    auto status = update_cloud_video(library(), *cloud_, kProjectId, *read_cloud_video_change(*json::parse(change)));
    return status ? json::to_compact(*status) : "!" + status.error().display();
  }
  std::string thumbnail() {
    auto done = upload_cloud_thumbnail(library(), *cloud_, kProjectId);
    return done ? "done" : "!" + done.error().display();
  }

  // Being static, this cannot know the test server's address, so it writes the marker "{web}" for
  // with_web() to fill in.
  static std::string ready(const std::string& share_token = "tok-1") {
    return R"({"status":"ready","settings":{"videoId":"video-5","title":"Launch","description":"What is new",)"
           R"("public":true,"shareUrl":")" +
           std::string("{web}/v/") + share_token +
           R"(","hasPassword":false,"allowComments":true,"allowReactions":false,"allowDownload":false,"cta":null,)"
           R"("analytics":{"views":13,"viewers":4,"avgPercentWatched":0,"completionRate":0}}})";
  }
  // Replaces the first "{web}" only, which is enough as no expected text holds two. Text without
  // the marker is returned unchanged.
  std::string with_web(std::string text) const {
    const auto at = text.find("{web}");
    if (at != std::string::npos) text.replace(at, 5, web_.url());
    return text;
  }
};

TEST_F(CloudVideoSettingsTest, ReadsTheSettingsOfACopyOnThisSiteForItsOrganisation) {
  put_shared(web_.url() + "/");  // shared while the address was typed with a "/"
  EXPECT_EQ(settings(), with_web(ready()));
  EXPECT_EQ(call_names(), (std::vector<std::string>{"query videos:get", "query videos:analytics"}));
  for (const auto& call : calls()) EXPECT_EQ(json::to_compact(call.args), R"({"videoId":"video-5"})");

  // Without analytics the settings are still there.
  backend_.forget_requests();
  // The analytics query may fail on its own: the status stays "ready" and only the analytics field
  // becomes null.
  answer("videos:analytics", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Server Error"}; });
  const std::string text = settings();
  EXPECT_NE(text.find(R"("cta":null,"analytics":null}})"), std::string::npos) << text;
}

TEST_F(CloudVideoSettingsTest, ReportsWhereTheCopyIsWhenItCannotBeRead) {
  // Shared by three rows: "Video not found", "Not authorized" and a rejected id all count as gone.
  // A null record has a shorter sentence, and another backend error is passed on as an error, not
  // as a status.
  const std::string deleted_elsewhere =
      R"({"status":"gone","message":"The Vantorix copy of this recording was deleted or belongs to another account. )"
      R"(Share it again to make a new one."})";
  const struct {
    const char* label;
    bool shared;
    std::string server_suffix;
    std::optional<std::string> copy_org;
    std::optional<std::string> copy_org_name;
    std::optional<FunctionAnswer> video;  // none: the fixture's record
    std::string status;
  } rows[] = {
      {"not shared", false, "", std::nullopt, std::nullopt, std::nullopt, R"({"status":"none"})"},
      {"another site", true, ".example/", std::nullopt, std::nullopt, std::nullopt,
       R"({"status":"otherSite","server":"{web}.example/"})"},
      {"an organisation's copy with organisations off", true, "", "org_A1", "Acme", std::nullopt,
       R"({"status":"otherTenant","orgId":"org_A1","orgName":"Acme"})"},
      {"deleted", true, "", std::nullopt, std::nullopt, FunctionAnswer{"null"},
       R"({"status":"gone","message":"The Vantorix copy of this recording was deleted. Share it again to make a new one."})"},
      {"not found", true, "", std::nullopt, std::nullopt, FunctionAnswer{std::nullopt, "Video not found"},
       deleted_elsewhere},
      {"not the person's", true, "", std::nullopt, std::nullopt, FunctionAnswer{std::nullopt, "Not authorized"},
       deleted_elsewhere},
      {"no valid id", true, "", std::nullopt, std::nullopt,
       FunctionAnswer{std::nullopt, "ArgumentValidationError: Value does not match validator."}, deleted_elsewhere},
      {"another failure", true, "", std::nullopt, std::nullopt, FunctionAnswer{std::nullopt, "Server Error"},
       "!Server Error"},
  };
  for (const auto& row : rows) {
    // Clears the earlier rows' calls, so that the counts below belong to this row alone.
    backend_.forget_requests();
    if (row.shared) {
      put_shared(web_.url() + row.server_suffix, row.copy_org, row.copy_org_name);
    } else {
      put_project(minimal_project(kProjectId));
    }
    // Rows without an answer of their own get the working record, so their status can only come
    // from the project and the scope.
    const FunctionAnswer video = row.video.value_or(FunctionAnswer{kVideoRecord});
    answer("videos:get", [video](const json::Value&) { return video; });
    EXPECT_EQ(settings(), with_web(row.status)) << row.label;
    // Rows with a backend answer stop after the one failed or empty videos:get. The others are
    // settled from the project alone and make no call.
    if (row.video) {
      EXPECT_EQ(call_names().size(), 1u) << row.label << ": no analytics for a copy that is gone";
    } else {
      EXPECT_TRUE(calls().empty()) << row.label;
    }
  }
}

// Reading reports the mismatch as a status with a null organisation, while changing and replacing
// the thumbnail turn it into an error that names the Personal account.
TEST_F(CloudVideoSettingsTest, APersonalCopyIsAnotherTenantWhileAnOrganisationIsActive) {
  work_in_organization("org_B2");
  put_shared(web_.url());
  EXPECT_EQ(settings(), R"({"status":"otherTenant","orgId":null,"orgName":null})");
  EXPECT_EQ(thumbnail(), "!This recording was uploaded to your Personal account. Switch to it to update it.");
  EXPECT_EQ(update(R"({"kind":"visibility","public":true})"),
            "!This recording was uploaded to your Personal account. Switch to it to update it.");
  // None of the three refusals reached a backend function.
  EXPECT_TRUE(calls().empty());

  // The organisation's own copy is read and changed for that organisation.
  put_shared(web_.url(), "org_B2", "Bolt");
  EXPECT_EQ(settings(), with_web(ready()));
  EXPECT_EQ(update(R"({"kind":"visibility","public":false})"), with_web(ready()));
}

TEST_F(CloudVideoSettingsTest, AChangeIsOneCallAndTheSettingsAreReadAgain) {
  put_shared(web_.url());
  // Compared at the end of the second update, to show that changing the cloud copy writes nothing
  // to the project.
  const std::string before = project_json(kProjectId);
  // A new link: the settings read after the call carry the new share token.
  answer("videoShares:regenerate", [this](const json::Value&) {
    // The record is swapped inside the handler of the change, so "tok-2" exists only once the call
    // has run. Settings read before the call would still show "tok-1".
    answer("videos:get", [](const json::Value&) {
      std::string record = kVideoRecord;
      record.replace(record.find("tok-1"), 5, "tok-2");
      return FunctionAnswer{record};
    });
    // The reply names another token, which must not appear in the answer: the link comes from the
    // record read afterwards.
    return FunctionAnswer{R"({"shareToken":"ignored"})"};
  });
  EXPECT_EQ(update(R"({"kind":"regenerateLink"})"), with_web(ready("tok-2")));
  EXPECT_EQ(call_names(),
            (std::vector<std::string>{"action videoShares:regenerate", "query videos:get", "query videos:analytics"}));

  backend_.forget_requests();
  // The title is trimmed to "Launch". The blank description is trimmed to "" and still sent, so it
  // clears the description instead of leaving it alone.
  EXPECT_EQ(update(R"({"kind":"details","title":"  Launch  ","description":"  "})"), with_web(ready("tok-2")));
  const auto updates = calls_to("videos:update");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].kind, "mutation");
  EXPECT_EQ(json::to_compact(updates[0].args), R"({"description":"","title":"Launch","videoId":"video-5"})");
  // The library keeps its own title and description.
  EXPECT_EQ(project_json(kProjectId), before);

  // The video gone by the time of the second read: the change was made, and the answer says so.
  backend_.forget_requests();
  // The change itself succeeds and only the read after it finds nothing, so the result is a "gone"
  // status and not an error.
  answer("videos:get", [](const json::Value&) { return FunctionAnswer{"null"}; });
  EXPECT_EQ(
      update(R"({"kind":"password","password":"correct horse"})"),
      R"({"status":"gone","message":"The Vantorix copy of this recording was deleted. Share it again to make a new one."})");
  EXPECT_EQ(json::to_compact(calls_to("videoPasswords:setPassword").at(0).args),
            R"({"password":"correct horse","videoId":"video-5"})");
}

TEST_F(CloudVideoSettingsTest, UpdateRefusesInOrderAndLeavesTheProjectAsItWas) {
  // A project on another site fails before anyone is asked for a token.
  put_shared("https://elsewhere.example");
  // Signing out first makes the order visible: if a token were asked for before the site is
  // checked, the sentence would be the one about signing in.
  secrets_->remove("com.vantorix.desktop.session", session_account());
  // Builds the cloud anew, so that no token or state from the earlier session can serve the calls
  // below.
  make_cloud();
  EXPECT_EQ(update(R"({"kind":"cta","cta":{"label":"","url":""}})"), "!Share this recording to Vantorix first");
  EXPECT_EQ(thumbnail(), "!Share this recording to Vantorix first");
  put_project(minimal_project(kProjectId));
  // A project that was never shared gets the same sentence as one shared on another site.
  EXPECT_EQ(update(R"({"kind":"regenerateLink"})"), "!Share this recording to Vantorix first");
  // Signed out: the token's sentence comes before the change's own checks.
  put_shared(web_.url());
  // The blank title would be refused as well, but that check comes after the token.
  EXPECT_EQ(update(R"({"kind":"details","title":"   "})"), "!Sign in to Vantorix first");
  EXPECT_EQ(settings(), "!Sign in to Vantorix first");
  EXPECT_EQ(thumbnail(), "!Sign in to Vantorix first");
  // Being signed out is found locally, without a single request to the backend.
  EXPECT_TRUE(backend_.requests().empty());

  store_session("session-1");
  make_cloud();
  const std::string before = project_json(kProjectId);
  // Each row passes the site and token steps and fails the change's own check: a title that is
  // blank once trimmed, a link that is neither http nor https, and a password of 5 characters
  // where 8 are needed.
  const struct {
    std::string change;
    std::string error;
  } rows[] = {
      {R"({"kind":"details","title":"   "})", "!Enter a title"},
      {R"({"kind":"cta","cta":{"label":"Mail","url":"mailto:a@b.example"}})",
       "!Enter both a button label and an http or https link, or clear both."},
      {R"({"kind":"password","password":"short"})", "!Use at least 8 characters for the password."},
  };
  for (const auto& row : rows) EXPECT_EQ(update(row.change), row.error) << row.change;
  EXPECT_TRUE(calls().empty());

  // When the change itself fails, its error is returned at once and the settings are not read
  // again, so the mutation is the only call.
  answer("videos:update", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Video is locked"}; });
  EXPECT_EQ(update(R"({"kind":"permissions","allowDownload":true})"), "!Video is locked");
  EXPECT_EQ(call_names(), (std::vector<std::string>{"mutation videos:update"}));
  // Here the change goes through and the read after it fails. The caller gets an error although
  // the video was changed, so an error does not prove that nothing happened.
  answer("videos:get", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Server Error"}; });
  EXPECT_EQ(update(R"({"kind":"visibility","public":true})"), "!Server Error");
  EXPECT_EQ(project_json(kProjectId), before);

  // An id with path parts is refused as an unknown project.
  EXPECT_EQ(cloud_video_settings(library(), *cloud_, "../elsewhere").error().display(), "Unknown project");
}

// Follows the file through both halves: the upload begins with its name, type and 300 bytes, and
// the storage id that results, "storage-1", is what replaceThumbnail receives.
TEST_F(CloudVideoSettingsTest, ReplacesTheThumbnailWithTheProjectsOwn) {
  put_shared(web_.url(), std::nullopt, std::nullopt, "thumbnail.png");
  const std::string before = project_json(kProjectId);
  EXPECT_EQ(thumbnail(), "done");
  const auto begins = calls_to("multipartUploads:begin");
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(json::to_compact(begins[0].args),
            R"({"contentType":"image/png","fileName":"thumbnail.png","sizeBytes":300})");
  const auto replaced = calls_to("videoActions:replaceThumbnail");
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].kind, "action");
  EXPECT_EQ(json::to_compact(replaced[0].args), R"({"storageId":"storage-1","videoId":"video-5"})");
  // Progress is reported under the fixed id "settings-thumbnail", not under the project's own id.
  EXPECT_EQ(progress_events(), (std::vector<std::string>{R"({"projectId":"settings-thumbnail","sentBytes":300,)"
                                                         R"("stage":"thumbnail","totalBytes":300})"}));
  EXPECT_EQ(project_json(kProjectId), before);

  // Only a name ending exactly in ".png" is sent as a PNG.
  backend_.forget_requests();
  put_shared(web_.url(), std::nullopt, std::nullopt, "thumbnail.PNG");
  EXPECT_EQ(thumbnail(), "done");
  // The ending is compared with its letter case, so ".PNG" falls back to image/jpeg.
  EXPECT_EQ(calls_to("multipartUploads:begin").at(0).args.find("contentType")->as_string(), "image/jpeg");
}

TEST_F(CloudVideoSettingsTest, ThumbnailRefusalsAndFailuresChangeNothingHere) {
  // Written without a thumbnail, so the folder holds no thumbnail.jpg when the project names one
  // further down.
  put_shared(web_.url(), std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(thumbnail(), "!This recording has no thumbnail yet");
  EXPECT_TRUE(calls().empty());

  // Named but not on the disk: the uploader's file error, before any call.
  library::Project named = *library::read_project_file(library(), kProjectId);
  named.files.thumbnail = "thumbnail.jpg";
  put_project(named);
  const std::string missing = thumbnail();
  // Tests only that the sentence starts with "File error: ", since the rest depends on the
  // system's wording.
  EXPECT_EQ(missing.rfind("!File error: ", 0), 0u) << missing;
  EXPECT_TRUE(calls_to("multipartUploads:begin").empty());

  put_shared(web_.url());
  const std::string before = project_json(kProjectId);
  // The upload completes before the replacement is refused, so this failure leaves a stored file
  // behind. The next one, at multipartUploads:begin, stops before anything is stored.
  answer("videoActions:replaceThumbnail", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Too large"}; });
  EXPECT_EQ(thumbnail(), "!Too large");
  EXPECT_EQ(calls_to("multipartUploads:complete").size(), 1u) << "the stored file stays in storage";
  answer("multipartUploads:begin", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Quota reached"}; });
  EXPECT_EQ(thumbnail(), "!Quota reached");
  EXPECT_EQ(project_json(kProjectId), before);
}

TEST_F(CloudVideoSettingsTest, AThumbnailNamedOutsideTheProjectIsNeverUploaded) {
  put_shared(web_.url());
  const std::filesystem::path folder = folder_of(kProjectId);
  const std::filesystem::path outside = folder.parent_path() / "outside.jpg";
  // The file really exists, so the refusals below cannot be caused by a missing file.
  test_support::write_file_text(outside, "someone else's picture");
  // The link's name lies inside the folder; only following it shows that the picture is elsewhere.
  std::filesystem::create_symlink(outside, folder / "link.jpg");
  // The names leave the folder by an absolute path, a parent step, a link and a detour:
  // "versions/x/../../../outside.jpg" goes two levels down and three up, which ends beside the
  // folder. "." names the folder itself, not a file in it.
  for (const std::string& name : {outside.string(), std::string("../outside.jpg"), std::string("link.jpg"),
                                  std::string("."), std::string("versions/x/../../../outside.jpg")}) {
    library::Project named = *library::read_project_file(library(), kProjectId);
    named.files.thumbnail = name;
    put_project(named);
    EXPECT_EQ(thumbnail(), "!The project names a file outside its folder") << name;
  }
  // The name is refused before the upload begins, so there is neither a backend call nor a
  // progress event.
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(progress_events().empty());
}

}  // namespace
}  // namespace vantorix::cloud
