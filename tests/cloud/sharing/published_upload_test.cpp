#include "cloud/sharing/publishing/published_upload.h"

#include "cloud/sharing/published_project_fixture.h"
#include "common/json/json.h"
#include "library/library_fixture.h"
#include "library/project/project_store.h"
#include "support/file_text.h"
#include "support/media_facts.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::cloud {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using library::test::test_id;
using test_support::CloudStandIn;
using test_support::PublishedProjectFixture;

const std::string kProjectId = test_id(7);

// Gives every test a backend that accepts the whole sequence, so a test scripts only the function
// it wants to behave differently. A later answer for the same function name replaces the one set
// here. An answer holding a JSON text is a success, and one holding nullopt with a message is a
// refusal.
class PublishedUploads : public PublishedProjectFixture {
 protected:
  PublishedUploads() {
    answer("videoActions:create", [](const json::Value&) { return FunctionAnswer{R"({"videoId":"video-7"})"}; });
    answer("videoShares:setVisibility", [](const json::Value&) { return FunctionAnswer{R"({"shareToken":"tok-1"})"}; });
    answer("videoTranscriptEditing:saveClientTranscript", [](const json::Value&) { return FunctionAnswer{"null"}; });
    answer("videos:update", [](const json::Value&) { return FunctionAnswer{"null"}; });
  }

  // Braced options at the call sites are read in the order project id, public or not, width,
  // height. cloud_ is dereferenced on each call, so a test that rebuilds it with make_cloud uses
  // the new one from its next run.
  common::Result<library::ProjectEntry> run(const UploadOptions& options) {
    return upload_published(library(), *cloud_, audio_conversion_, options);
  }
};

TEST_F(PublishedUploads, SharesTheVideoWithItsThumbnailEditedSoundTranscriptAndDescription) {
  const library::Project project = published_project();
  put_publishable(project);

  auto entry = run({kProjectId, false, 1920, 1080});
  ASSERT_TRUE(entry) << entry.error().display();

  // One begin call per file, in the order video, thumbnail, sound. The later checks on puts and
  // storage ids rely on this order.
  const auto begins = calls_to("multipartUploads:begin");
  ASSERT_EQ(begins.size(), 3u);
  EXPECT_EQ(json::to_compact(begins[0].args),
            R"({"contentType":"video/mp4","fileName":"published.mp4","sizeBytes":6000})");
  EXPECT_EQ(json::to_compact(begins[1].args),
            R"({"contentType":"image/jpeg","fileName":"thumbnail.jpg","sizeBytes":300})");
  EXPECT_EQ(begins[2].args.find("fileName")->as_string(), "audio.m4a");
  EXPECT_EQ(begins[2].args.find("contentType")->as_string(), "audio/mp4");
  EXPECT_EQ(begins[2].args.find("videoId"), nullptr) << "the video does not exist yet";

  // The sound sent is the two kept stretches joined: 1.5 s of the 3 s recording.
  const auto puts = this->puts();
  // Each file is small enough to go out as a single part, so three files give three PUTs and
  // puts[2] is the whole sound file.
  ASSERT_EQ(puts.size(), 3u);
  test_support::TemporaryFolder received;
  // The received bytes are written to a real file because read_media takes a path. Decoding them
  // shows that playable audio was sent, which a size check could not.
  test_support::write_file_text(received.path() / "audio.m4a", puts[2].request.body);
  const auto facts = test_support::read_media(received.path() / "audio.m4a", 0, 0);
  ASSERT_EQ(facts.audio.size(), 1u);
  // The kept stretches are 0-1000 ms and 2000-2500 ms, so 1000 + 500 = 1500 ms. The tolerance
  // allows for an encoded length that does not match the cut exactly.
  EXPECT_NEAR(facts.audio[0].decoded_seconds, 1.5, 0.1);
  // The converted sound is written into the project folder for the upload and must be gone once it
  // has been sent.
  EXPECT_FALSE(fs::exists(folder_of(kProjectId) / "transcript-audio.m4a"));

  const auto created = calls_to("videoActions:create");
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].kind, "action");
  // Storage ids are numbered in upload order: storage-1 is the video, storage-2 the thumbnail and
  // storage-3 the sound. The duration is that of the edit, 1500 ms, not of the 3 s recording.
  // skipTranscription goes along because the client sends its own transcript afterwards.
  EXPECT_EQ(json::to_compact(created[0].args),
            R"({"audioStorageId":"storage-3","durationMs":1500,"height":1080,"mimeType":"video/mp4","mode":"screen",)"
            R"("sizeBytes":6000,"skipTranscription":true,"storageId":"storage-1","thumbnailStorageId":"storage-2",)"
            R"("title":"Demo","width":1920})");
  expect_transcript_and_description_sent_to("video-7");
  // A share that is not public makes no visibility call at all, rather than one that sets it to
  // private.
  EXPECT_TRUE(calls_to("videoShares:setVisibility").empty());
  // A stage such as "audio" marks the start of a step and "audio bytes" the sending of its file.
  // The two are separate because a step can begin and then find nothing to send.
  EXPECT_EQ(stages(), (std::vector<std::string>{"signing-in", "video bytes", "thumbnail", "thumbnail bytes", "audio",
                                                "audio bytes", "creating", "transcript", "done"}));

  // Only the cloud copy (and the save's time) changed; personal copies name no organisation.
  library::Project saved = saved_project();
  // Stops the test here if no copy was saved, since the next line dereferences it.
  ASSERT_TRUE(saved.cloud);
  const library::CloudCopy copy = *saved.cloud;
  EXPECT_EQ(copy.video_id, "video-7");
  EXPECT_EQ(copy.share_url, web_.url() + "/videos/video-7");
  EXPECT_EQ(copy.server, web_.url());
  EXPECT_EQ(copy.edit_revision, 3u);
  EXPECT_GT(copy.uploaded_at, project.created_at);
  // The key lists the kept source ranges in milliseconds, start-end and comma separated, so it
  // records which cut of the sound was sent.
  EXPECT_EQ(copy.audio_key, "0-1000,2000-2500");
  // The returned entry has to match what was written to disk, so a caller can use it without
  // loading the project again.
  EXPECT_EQ(entry->project, saved);
  // Undoing the two expected changes and comparing whole projects catches a change to any other
  // compared field, without naming the fields one by one.
  library::Project unchanged = saved;
  unchanged.cloud.reset();
  unchanged.updated_at = project.updated_at;
  EXPECT_EQ(unchanged, project);
  const std::string text = project_json(kProjectId);
  // The block is matched from its opening to its closing brace, which fixes the key order and the
  // indentation and leaves no room for organisation keys.
  const std::string expected_copy =
      "\"cloud\": {\n    \"videoId\": \"video-7\",\n    \"shareUrl\": \"" + web_.url() +
      "/videos/video-7\",\n    \"server\": \"" + web_.url() +
      "\",\n    \"editRevision\": 3,\n    \"uploadedAt\": " + std::to_string(copy.uploaded_at) +
      ",\n    \"webRevision\": 0,\n    \"audioKey\": \"0-1000,2000-2500\"\n  }";
  EXPECT_NE(text.find(expected_copy), std::string::npos) << text;
}

TEST_F(PublishedUploads, APublicVideoLinksToItsShareTokenAndAFailedLinkLeavesTheProjectAsItWas) {
  put_publishable(published_project());
  auto shared = run({kProjectId, true, std::nullopt, std::nullopt});
  ASSERT_TRUE(shared) << shared.error().display();
  // A public video is linked by its share token under /v/, whereas one shared without a token is
  // linked by its video id under /videos/.
  EXPECT_EQ(shared->project.cloud->share_url, web_.url() + "/v/tok-1");
  const auto visibility = calls_to("videoShares:setVisibility");
  ASSERT_EQ(visibility.size(), 1u);
  EXPECT_EQ(json::to_compact(visibility[0].args), R"({"videoId":"video-7","visibility":"public"})");
  const auto events = stages();
  // Guards the subtraction below, which would wrap round on an unsigned size if fewer than two
  // events had arrived.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "sharing");

  // A successful reply without a shareToken is not an error: the link falls back to the video's
  // own page.
  answer("videoShares:setVisibility", [](const json::Value&) { return FunctionAnswer{"{}"}; });
  auto without_token = run({kProjectId, true, std::nullopt, std::nullopt});
  ASSERT_TRUE(without_token) << without_token.error().display();
  EXPECT_EQ(without_token->project.cloud->share_url, web_.url() + "/videos/video-7");

  // Puts back a project without a cloud copy, because the two runs above have saved one. The
  // comparison below then shows that the refused run added nothing.
  put_publishable(published_project());
  const std::string before = project_json(kProjectId);
  answer("videoShares:setVisibility", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Not allowed"}; });
  auto refused = run({kProjectId, true, std::nullopt, std::nullopt});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Not allowed");
  // The video has already been created when the visibility call is refused, yet the JSON must stay
  // the same to the byte.
  EXPECT_EQ(project_json(kProjectId), before);
}

TEST_F(PublishedUploads, SendsThePixelSizeOnlyWhenBothSidesAreKnown) {
  put_publishable(published_project());
  const struct {
    std::optional<std::uint32_t> width;
    std::optional<std::uint32_t> height;
    // Width and height go together: with 1280 and no height, neither key is sent.
    bool sent;
  } rows[] = {{1280, 720, true}, {1280, std::nullopt, false}, {std::nullopt, 720, false}};
  for (const auto& row : rows) {
    // Without this, at(0) below would return the create call of the first row each time. The
    // project is put only once, so the later rows also show that a project with a cloud copy still
    // goes through create.
    backend_.forget_requests();
    ASSERT_TRUE(run({kProjectId, false, row.width, row.height}));
    const json::Value args = calls_to("videoActions:create").at(0).args;
    EXPECT_EQ(args.find("width") != nullptr, row.sent);
    EXPECT_EQ(args.find("height") != nullptr, row.sent);
    if (row.sent) {
      EXPECT_EQ(*args.find("width")->to_u64(), 1280u);
    }
  }
}

TEST_F(PublishedUploads, AnEditWithoutKnownRangesSendsNeitherSoundNorTranscript) {
  // Unknown ranges come in two forms, no list at all and an empty list, and both must be treated
  // alike.
  for (const auto& ranges : {std::optional<std::vector<library::SourceRange>>{},
                             std::optional<std::vector<library::SourceRange>>{std::vector<library::SourceRange>{}}}) {
    backend_.forget_requests();
    // forget_requests clears only the backend's record, so the stage check has to skip the events
    // of earlier rows.
    const std::size_t first_event = progress_events().size();
    library::Project project = published_project();
    project.published->audio_ranges = ranges;
    project.files.thumbnail = "thumbnail.PNG";  // named but missing: no thumbnail stage
    put_publishable(project);

    auto entry = run({kProjectId, false, std::nullopt, std::nullopt});
    ASSERT_TRUE(entry) << entry.error().display();
    EXPECT_EQ(calls_to("multipartUploads:begin").size(), 1u);
    EXPECT_TRUE(calls_to("videoTranscriptEditing:saveClientTranscript").empty());
    const json::Value args = calls_to("videoActions:create").at(0).args;
    // No transcript of the client's own will follow, so the key that would hold back transcription
    // is left out altogether rather than sent as false.
    EXPECT_EQ(args.find("skipTranscription"), nullptr);
    EXPECT_EQ(args.find("audioStorageId"), nullptr);
    EXPECT_EQ(args.find("thumbnailStorageId"), nullptr);
    EXPECT_FALSE(entry->project.cloud->audio_key);
    EXPECT_EQ(stages(first_event), (std::vector<std::string>{"signing-in", "video bytes", "creating", "done"}));
  }
}

TEST_F(PublishedUploads, WithoutTheEditsSoundTheLocalTranscriptIsStillSent) {
  // A silent recording and a broken one both leave the upload without sound to send, and neither
  // may make it fail.
  for (const Recording recording : {Recording::Silent, Recording::Broken}) {
    backend_.forget_requests();
    const std::size_t first_event = progress_events().size();
    library::Project project = published_project();
    // The suffix is compared with its case, so .PNG is not taken for a PNG and the file goes out
    // as image/jpeg. Unlike in the test above, the thumbnail exists here and is sent.
    project.files.thumbnail = "thumbnail.PNG";
    put_publishable(project, recording);
    test_support::write_file_text(folder_of(kProjectId) / "thumbnail.PNG", "thumbnail");

    auto entry = run({kProjectId, false, std::nullopt, std::nullopt});
    ASSERT_TRUE(entry) << entry.error().display();
    const auto begins = calls_to("multipartUploads:begin");
    ASSERT_EQ(begins.size(), 2u) << "the video and the thumbnail";
    EXPECT_EQ(begins[1].args.find("contentType")->as_string(), "image/jpeg") << "the suffix is not exactly .png";
    const json::Value args = calls_to("videoActions:create").at(0).args;
    EXPECT_EQ(args.find("audioStorageId"), nullptr);
    // skipTranscription depends on the transcript that the client will send, not on the sound, so
    // it stays true although audioStorageId is missing.
    EXPECT_TRUE(args.find("skipTranscription")->as_bool());
    EXPECT_EQ(calls_to("videoTranscriptEditing:saveClientTranscript").size(), 1u);
    // The key stands for sound that was sent, so it stays unset even though the kept ranges are
    // known.
    EXPECT_FALSE(entry->project.cloud->audio_key);
    // "audio" is reported without "audio bytes": the step was tried but gave no file to send.
    EXPECT_EQ(stages(first_event),
              (std::vector<std::string>{"signing-in", "video bytes", "thumbnail", "thumbnail bytes", "audio",
                                        "creating", "transcript", "done"}));
    // A conversion that yields nothing must not leave its output behind either.
    EXPECT_FALSE(fs::exists(folder_of(kProjectId) / "transcript-audio.m4a"));
  }
}

TEST_F(PublishedUploads, ABackendThatRefusesSkipTranscriptionByNameTakesTheVideoWithoutIt) {
  put_publishable(published_project());
  // Refuses for as long as the field is present, so only a second call without it can succeed. The
  // refusal names the field, and that is what sets it apart from "Quota reached" further down,
  // which gets no second try.
  answer("videoActions:create", [](const json::Value& args) {
    if (args.find("skipTranscription") != nullptr) {
      return FunctionAnswer{std::nullopt, "ArgumentValidationError: Object contains extra field `skipTranscription`"};
    }
    return FunctionAnswer{R"({"videoId":"video-8"})"};
  });
  auto entry = run({kProjectId, false, std::nullopt, std::nullopt});
  ASSERT_TRUE(entry) << entry.error().display();
  EXPECT_EQ(entry->project.cloud->video_id, "video-8");
  const auto created = calls_to("videoActions:create");
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[1].args.find("skipTranscription"), nullptr);
  // The retry passes on the id of the sound already stored, so dropping one argument does not cost
  // another upload.
  EXPECT_EQ(created[1].args.find("audioStorageId")->as_string(), created[0].args.find("audioStorageId")->as_string());
  const auto transcript = calls_to("videoTranscriptEditing:saveClientTranscript");
  ASSERT_EQ(transcript.size(), 1u);
  // The transcript must go to the video that the second call created.
  EXPECT_EQ(transcript[0].args.find("videoId")->as_string(), "video-8");

  // Any other refusal is final, and the project keeps no record of the attempt.
  backend_.forget_requests();
  // Replaces the project saved above, which holds a cloud copy of video-8, so that before
  // describes a project never shared.
  put_publishable(published_project());
  const std::string before = project_json(kProjectId);
  answer("videoActions:create", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Quota reached"}; });
  auto refused = run({kProjectId, false, std::nullopt, std::nullopt});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Quota reached");
  EXPECT_EQ(calls_to("videoActions:create").size(), 1u);
  EXPECT_EQ(project_json(kProjectId), before);
}

// Once the video exists, the transcript and the description are extras: a refusal of either is not
// returned to the caller, because an error there would leave a created video that the project does
// not know of.
TEST_F(PublishedUploads, AFailedTranscriptOrDescriptionStillRecordsTheVideo) {
  put_publishable(published_project());
  answer("videoTranscriptEditing:saveClientTranscript", [](const json::Value&) {
    return FunctionAnswer{std::nullopt, "Transcript too long"};
  });
  answer("videos:update", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Not allowed"}; });
  auto entry = run({kProjectId, false, std::nullopt, std::nullopt});
  ASSERT_TRUE(entry) << entry.error().display();
  EXPECT_EQ(saved_project().cloud->video_id, "video-7");
  // Exactly one call: a refused transcript does not suppress the description, and the
  // description's own refusal brings no retry.
  EXPECT_EQ(calls_to("videos:update").size(), 1u);
}

TEST_F(PublishedUploads, RefusesBeforeUploadingWithoutAPublishedFileOrASignedInPerson) {
  put_publishable(published_project());
  // The files stay in place and only the record of the published file is removed, so the refusal
  // can come from nothing else.
  library::Project unpublished = published_project();
  unpublished.published.reset();
  put_project(unpublished);
  auto refused = run({kProjectId, true, std::nullopt, std::nullopt});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Publish the video before sharing it");
  // This check comes before the first stage, so the caller sees an error and no progress.
  EXPECT_TRUE(progress_events().empty());

  // An id shaped like a path is refused as unknown before any request goes out.
  auto unknown = run({"../elsewhere", true, std::nullopt, std::nullopt});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().display(), "Unknown project");
  EXPECT_TRUE(backend_.requests().empty());

  put_project(published_project());
  secrets_->remove("com.vantorix.desktop.session", session_account());
  // Builds the cloud again after the session secret is removed, so that it starts signed out.
  make_cloud();
  auto signed_out = run({kProjectId, true, std::nullopt, std::nullopt});
  ASSERT_FALSE(signed_out);
  EXPECT_EQ(signed_out.error().display(), "Sign in to Vantorix first");
  EXPECT_TRUE(backend_.requests().empty());
  // Covers the whole test: of the three refusals only the last got as far as reporting a stage, so
  // the sign-in check comes after the project checks.
  EXPECT_EQ(stages(), (std::vector<std::string>{"signing-in"}));
}

TEST_F(PublishedUploads, FilesNamedOutsideTheProjectAreNeverSent) {
  put_publishable(published_project());
  const fs::path folder = folder_of(kProjectId);
  const fs::path outside = folder.parent_path() / "outside.mp4";
  // The target really exists and has content, so a refusal cannot be mistaken for a missing or
  // empty file.
  test_support::write_file_text(outside, std::string(700, 'o'));
  fs::create_symlink(outside, folder / "link.mp4");
  // Three ways out of the folder: an absolute path, a parent step, and a link whose name looks
  // local. The last shows only when the link is resolved, so comparing path text would not be
  // enough.
  for (const std::string& name : {outside.string(), std::string("../outside.mp4"), std::string("link.mp4")}) {
    backend_.forget_requests();
    library::Project project = published_project();
    project.published->file = name;
    put_project(project);
    auto refused = run({kProjectId, false, std::nullopt, std::nullopt});
    ASSERT_FALSE(refused) << name;
    EXPECT_EQ(refused.error().display(), "The project names a file outside its folder") << name;
    EXPECT_TRUE(backend_.requests().empty()) << name;
  }

  // A thumbnail or recording named outside goes unsent, and the video without them.
  backend_.forget_requests();
  library::Project project = published_project();
  project.files.thumbnail = "../outside.mp4";
  // The edit's sound is cut from the screen recording, so a recording that leads outside leaves
  // the upload without sound. The published file is essential and its refusal ends the run, while
  // these two are optional and are skipped.
  project.files.screen = "link.mp4";
  put_project(project);
  auto entry = run({kProjectId, false, std::nullopt, std::nullopt});
  ASSERT_TRUE(entry) << entry.error().display();
  const auto begins = calls_to("multipartUploads:begin");
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].args.find("fileName")->as_string(), "published.mp4");
  const json::Value args = calls_to("videoActions:create").at(0).args;
  EXPECT_EQ(args.find("thumbnailStorageId"), nullptr);
  EXPECT_EQ(args.find("audioStorageId"), nullptr);
}

TEST_F(PublishedUploads, RefusesToShareARecordingOfAnotherOrganisationOnTheSameSite) {
  // Each row pairs an earlier copy's server and organisation with the organisation now active. On
  // the same site the two must match. A trailing "/" still counts as the same site, while the
  // suffix ".example" makes another host, where the earlier organisation does not matter.
  const struct {
    std::string label;
    std::string server_suffix;
    std::optional<std::string> copy_org;
    std::optional<std::string> copy_org_name;
    std::optional<std::string> active;
    std::string error;  // empty: shared
  } rows[] = {
      {"another organisation", "/", "org_A1", "Acme", "org_B2",
       "This recording was uploaded to Acme. Switch to it to update it."},
      {"the personal library", "", std::nullopt, std::nullopt, "org_B2",
       "This recording was uploaded to your Personal account. Switch to it to update it."},
      {"an organisation whose name was not known", "", "org_A1", std::nullopt, std::nullopt,
       "This recording was uploaded to your Personal account. Switch to it to update it."},
      {"the same organisation", "", "org_B2", "Bolt", "org_B2", ""},
      {"another site", ".example", "org_A1", "Acme", "org_B2", ""},
  };
  for (const auto& row : rows) {
    // An empty value selects the personal library.
    work_in_organization(row.active);
    backend_.forget_requests();
    library::Project project = published_project();
    library::CloudCopy copy;
    copy.video_id = "earlier";
    copy.server = web_.url() + row.server_suffix;
    copy.share_url = copy.server + "/videos/earlier";
    copy.org_id = row.copy_org;
    copy.org_name = row.copy_org_name;
    project.cloud = copy;
    put_publishable(project, Recording::Silent);

    auto entry = run({kProjectId, false, std::nullopt, std::nullopt});
    if (!row.error.empty()) {
      ASSERT_FALSE(entry) << row.label;
      EXPECT_EQ(entry.error().display(), row.error) << row.label;
      // The refusal must come before the first file is started, so nothing is left in storage.
      EXPECT_TRUE(calls_to("multipartUploads:begin").empty()) << row.label;
      continue;
    }
    ASSERT_TRUE(entry) << row.label << ": " << entry.error().display();
    EXPECT_EQ(entry->project.cloud->video_id, "video-7") << row.label;
    // The new copy replaces the earlier one completely: in the "another site" row org_A1 and Acme
    // give way to the active organisation.
    EXPECT_EQ(entry->project.cloud->org_id, "org_B2") << row.label;
    EXPECT_EQ(entry->project.cloud->org_name, "Bolt") << row.label;
  }
}

TEST_F(PublishedUploads, TheCopyNamesTheOrganisationItStartedInWhenThePersonSwitchesMeanwhile) {
  work_in_organization("org_A1");
  put_publishable(published_project(), Recording::Silent);
  // The store answers only after the video's upload has begun, so choosing org_B2 here switches
  // the organisation in the middle of the run. The ETag takes the part number from the target:
  // "/part-1" without its first six characters is "1", giving "etag-1".
  store([this](const CloudStandIn::Request& request, int) {
    choose("org_B2");
    return CloudStandIn::Answer{200, "", "", {}, {{"ETag", "\"etag-" + request.target.substr(6) + "\""}}};
  });
  auto entry = run({kProjectId, false, std::nullopt, std::nullopt});
  ASSERT_TRUE(entry) << entry.error().display();
  // The organisation has to be read once at the start and kept, since reading it again on saving
  // would record org_B2 for a video uploaded to org_A1.
  EXPECT_EQ(entry->project.cloud->org_id, "org_A1");
  EXPECT_EQ(entry->project.cloud->org_name, "Acme");
}

}  // namespace
}  // namespace vantorix::cloud
