#include "cloud/sharing/publishing/export_upload.h"

#include "cloud/sharing/upload_fixture.h"
#include "common/json/json.h"
#include "library/library_fixture.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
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

const std::string kProjectId = test_id(1);
constexpr std::string_view kFormatFile = "Demo-9x16.mp4";
// Comes back as sizeBytes in the create call, so the size sent is that of the file on disk.
constexpr std::size_t kFormatSize = 4000;

class ExportUploads : public UploadFixture, public LibraryFixture {
 protected:
  // Replies for a run that succeeds. A case that calls answer() for the same function replaces the
  // one given here.
  ExportUploads() {
    answer("videoActions:create", [](const json::Value&) { return FunctionAnswer{R"({"videoId":"video-7"})"}; });
    answer("videoShares:setVisibility", [](const json::Value&) { return FunctionAnswer{R"({"shareToken":"tok-1"})"}; });
  }

  // The project, with its format saved in the exports folder as the export page leaves it.
  void put_project_with_format(library::Project project) {
    put_project(project);
    std::filesystem::create_directories(folder_of(project.id) / "exports");
    test_support::write_file_text(folder_of(project.id) / "exports" / std::string(kFormatFile),
                                  std::string(kFormatSize, 'v'));
  }
  static library::CloudCopy cloud_copy(std::string server, std::optional<std::string> org_id) {
    library::CloudCopy copy;
    copy.video_id = "cloud-1";
    // Has to come before the next line, which moves server away.
    copy.share_url = server + "/s/abc";
    copy.server = std::move(server);
    copy.org_id = std::move(org_id);
    return copy;
  }
  static ExportUploadOptions options() {
    // The title has outer spaces on purpose: the create call must carry it trimmed.
    return {kProjectId, std::string(kFormatFile), "  Demo · Vertical 9:16  ", "9:16", 4200, "video/mp4", false};
  }
  common::Result<ExportUploadReply> run(const ExportUploadOptions& wanted) {
    return upload_export(library(), *cloud_, wanted);
  }
  // Lists the stages in the order they were reported and checks on the way that each event names
  // this project.
  std::vector<std::string> stages() const {
    std::vector<std::string> found;
    for (const std::string& payload : progress_events()) {
      const json::Value event = *json::parse(payload);
      EXPECT_EQ(event.find("projectId")->as_string(), kProjectId);
      found.push_back(event.find("stage")->as_string());
    }
    return found;
  }
};

TEST_F(ExportUploads, StoresTheFormatAndCreatesAVideoOfItsOwn) {
  put_project_with_format(minimal_project(kProjectId));
  ExportUploadOptions wanted = options();
  // Zero is sent as a duration of 100 ms, as the create call below shows, and the type loses its
  // space, capitals and codecs.
  wanted.duration_ms = 0;
  wanted.mime_type = " Video/WebM; codecs=vp9";

  auto reply = run(wanted);
  ASSERT_TRUE(reply) << reply.error().display();
  // A video that is not public gets the link to its own page under /videos/.
  EXPECT_EQ(*reply, (ExportUploadReply{"video-7", web_.url() + "/videos/video-7"}));

  const auto begin = calls_to("multipartUploads:begin");
  ASSERT_EQ(begin.size(), 1u);
  EXPECT_EQ(begin[0].args.find("fileName")->as_string(), kFormatFile);
  EXPECT_EQ(begin[0].args.find("contentType")->as_string(), "video/webm");
  const auto created = calls_to("videoActions:create");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].kind, "action");
  // The whole argument object is compared, so this also shows that a project without a cloud copy
  // sends no derived keys.
  EXPECT_EQ(json::to_compact(created[0].args),
            R"({"durationMs":100,"mimeType":"video/webm","mode":"screen","sizeBytes":4000,"storageId":"storage-1",)"
            R"("title":"Demo · Vertical 9:16"})");
  EXPECT_TRUE(calls_to("videoShares:setVisibility").empty());
  EXPECT_EQ(stages(), (std::vector<std::string>{"signing-in", "video", "creating", "done"}));
}

TEST_F(ExportUploads, TiesTheFormatToTheSharedRecordingOnlyOnTheSameSiteAndOrganisation) {
  // The fixture's session is personal, so just a copy with no organisation can match. The server
  // is compared as text, and a trailing slash alone already unties the format.
  const struct {
    std::string label;
    std::string server;
    std::optional<std::string> org_id;
    bool derived;
  } rows[] = {
      {"same site, personal on both sides", web_.url(), std::nullopt, true},
      {"the site with a trailing slash", web_.url() + "/", std::nullopt, false},
      {"another organisation", web_.url(), "org_b", false},
  };
  for (const auto& row : rows) {
    // Clears the calls of the row before, or the count of one create call would fail from the
    // second row on.
    backend_.forget_requests();
    library::Project project = minimal_project(kProjectId);
    // The project's mode reaches the create call in every row, whether the format is tied to the
    // recording or not.
    project.mode = "camera";
    project.cloud = cloud_copy(row.server, row.org_id);
    put_project_with_format(project);

    auto reply = run(options());
    ASSERT_TRUE(reply) << row.label << ": " << reply.error().display();
    const auto created = calls_to("videoActions:create");
    ASSERT_EQ(created.size(), 1u) << row.label;
    EXPECT_EQ(created[0].args.find("mode")->as_string(), "camera") << row.label;
    const json::Value* derived_from = created[0].args.find("derivedFromVideoId");
    const json::Value* derived_aspect = created[0].args.find("derivedAspect");
    EXPECT_EQ(derived_from != nullptr, row.derived) << row.label;
    EXPECT_EQ(derived_aspect != nullptr, row.derived) << row.label;
    if (row.derived) {
      EXPECT_EQ(derived_from->as_string(), "cloud-1");
      EXPECT_EQ(derived_aspect->as_string(), "9:16");
    }
  }
}

TEST_F(ExportUploads, ASiteThatRefusesDerivedVideosTakesTheFormatWithoutThem) {
  library::Project project = minimal_project(kProjectId);
  project.cloud = cloud_copy(web_.url(), std::nullopt);
  put_project_with_format(project);
  answer("videoActions:create", [](const json::Value& args) {
    // Acts like a backend that does not know the derived keys: a call with them fails and a call
    // without them succeeds.
    if (args.find("derivedFromVideoId") != nullptr) return FunctionAnswer{std::nullopt, "Unknown argument"};
    return FunctionAnswer{R"({"videoId":"video-8"})"};
  });

  auto reply = run(options());
  ASSERT_TRUE(reply) << reply.error().display();
  EXPECT_EQ(reply->video_id, "video-8");
  const auto created = calls_to("videoActions:create");
  // The first call was refused with the derived keys. The second leaves both out and still carries
  // the storage id of the uploaded file.
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[1].args.find("derivedFromVideoId"), nullptr);
  EXPECT_EQ(created[1].args.find("derivedAspect"), nullptr);
  EXPECT_EQ(created[1].args.find("storageId")->as_string(), "storage-1");

  // Without derived keys a refusal is final.
  backend_.forget_requests();
  // Replaces the project by one without a cloud copy. Its create call has no derived keys to leave
  // out, so there is no second try and the backend's own error is returned.
  put_project_with_format(minimal_project(kProjectId));
  answer("videoActions:create", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Quota reached"}; });
  auto refused = run(options());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Quota reached");
  EXPECT_EQ(calls_to("videoActions:create").size(), 1u);
}

TEST_F(ExportUploads, APublicFormatLinksToItsShareTokenWhenTheBackendGivesOne) {
  put_project_with_format(minimal_project(kProjectId));
  ExportUploadOptions wanted = options();
  wanted.make_public = true;

  auto reply = run(wanted);
  ASSERT_TRUE(reply) << reply.error().display();
  // With a share token the link goes to /v/ and the token instead of the video's page.
  EXPECT_EQ(reply->share_url, web_.url() + "/v/tok-1");
  const auto visibility = calls_to("videoShares:setVisibility");
  ASSERT_EQ(visibility.size(), 1u);
  EXPECT_EQ(json::to_compact(visibility[0].args), R"({"videoId":"video-7","visibility":"public"})");
  // Setting the visibility has no stage of its own, so a public run reports the same four as a
  // private one.
  EXPECT_EQ(stages(), (std::vector<std::string>{"signing-in", "video", "creating", "done"}));

  // A reply without a token is still a success, and the link falls back to the video's page.
  answer("videoShares:setVisibility", [](const json::Value&) { return FunctionAnswer{"{}"}; });
  auto without_token = run(wanted);
  ASSERT_TRUE(without_token) << without_token.error().display();
  EXPECT_EQ(without_token->share_url, web_.url() + "/videos/video-7");

  // The visibility is set after the create call, so this error ends the run at a point where the
  // video already exists.
  answer("videoShares:setVisibility", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Not allowed"}; });
  auto refused = run(wanted);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Not allowed");
}

TEST_F(ExportUploads, RefusesWhatCannotBeUploadedBeforeAnythingIsSent) {
  put_project_with_format(minimal_project(kProjectId));
  // The first three rows fail on the name or the shape. "Other.MP4" passes both, which shows that
  // a capital extension is allowed, and fails because no such file was saved.
  const struct {
    std::string file_name;
    std::string aspect;
    std::string error;
  } rows[] = {
      {"Demo.gif", "9:16", "That export file name is not allowed"},
      {"../Demo.mp4", "9:16", "That export file name is not allowed"},
      {"Demo-9x16.mp4", "16:10", "Unknown export format"},
      {"Other.MP4", "1:1", "Save the format before uploading it"},
  };
  for (const auto& row : rows) {
    ExportUploadOptions wanted = options();
    wanted.file_name = row.file_name;
    wanted.aspect = row.aspect;
    auto refused = run(wanted);
    ASSERT_FALSE(refused) << row.file_name;
    EXPECT_EQ(refused.error().display(), row.error) << row.file_name;
  }
  // Checked after all rows: these refusals come before the first request and even before the
  // signing-in stage is reported.
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(progress_events().empty());
}

TEST_F(ExportUploads, NobodySignedInEndsAfterTheSigningInStage) {
  put_project_with_format(minimal_project(kProjectId));
  // The session is removed first and the cloud made anew after it, so the new one starts without a
  // session to find.
  secrets_->remove("com.vantorix.desktop.session", session_account());
  make_cloud();

  auto refused = run(options());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Sign in to Vantorix first");
  EXPECT_TRUE(calls_to("multipartUploads:begin").empty());
  // The stage is reported before the session is looked up, so it appears even though the run goes
  // no further.
  EXPECT_EQ(stages(), (std::vector<std::string>{"signing-in"}));
}

}  // namespace
}  // namespace vantorix::cloud
