/*
 * Runs the sync of a published project to its cloud video against a scripted backend and file
 * store, then checks the calls made, the progress, the reply and the project file. A test puts a
 * project with its files on disk, scripts answers by function name, and only then runs the sync,
 * since the answers are given while it runs. Tables that run several syncs forget the recorded
 * requests before each row, so that the call counts belong to that row alone. The project comes in
 * two shapes, one shared from this computer and one imported from a cloud video, and they send
 * different kinds of update.
 */
#include "cloud/sharing/sync/project_sync.h"

#include "cloud/sharing/published_project_fixture.h"
#include "common/json/json.h"
#include "library/project/project_store.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::cloud {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using test_support::CloudStandIn;
using test_support::PublishedProjectFixture;

// Has to be the id the fixture gives its published project, because the folder lookups and the
// progress checks both go by it.
const std::string kProjectId = library::test::test_id(7);
// The web revision the project remembers and, by default, the one the backend reports. While the
// two agree there is no conflict.
constexpr std::uint64_t kKnownRevision = 4;

class ProjectSyncs : public PublishedProjectFixture {
 protected:
  // Answers for a sync that succeeds; a test replaces the ones it needs. The status answer reads
  // status_ when the call comes in, so changing the member before run() is enough.
  ProjectSyncs() {
    answer("desktopSync:status", [this](const json::Value&) {
      return FunctionAnswer{R"({"canUpdate":true,"editRevision":)" + status_ + "}"};
    });
    answer("desktopSync:apply", [](const json::Value&) { return FunctionAnswer{R"({"editRevision":5})"}; });
    answer("videoTranscriptEditing:saveClientTranscript", [](const json::Value&) { return FunctionAnswer{"null"}; });
    answer("videos:update", [](const json::Value&) { return FunctionAnswer{"null"}; });
  }

  // Shared from this computer at revision 2 of its edit, with the sound of an earlier cut.
  library::Project shared_project() const {
    library::Project project = published_project();
    library::CloudCopy copy;
    copy.video_id = "video-7";
    copy.share_url = web_.url() + "/v/tok-1";
    copy.server = web_.url();
    // One behind the published edit's revision 3, so a stamp after the update shows as a change
    // from 2 to 3.
    copy.edit_revision = 2;
    copy.uploaded_at = project.created_at + 10;
    copy.web_revision = kKnownRevision;
    // Covers only the first kept stretch. The published file also keeps 2000 to 2500, so the sound
    // counts as changed and is sent anew unless a test sets another key.
    copy.audio_key = "0-1000";
    project.cloud = copy;
    return project;
  }

  // Made from the cloud video "web-9" and edited here, with versions beside Main.
  library::Project imported_project() const {
    library::Project project = published_project();
    library::ProjectOrigin origin;
    origin.kind = library::kOriginKindCloud;
    origin.name = "Demo";
    origin.video_id = "web-9";
    // The slash at the end is not in web_.url(), yet the project still has to count as linked to
    // this site.
    origin.server = web_.url() + "/";
    origin.web_revision = kKnownRevision;
    project.origin = origin;
    project.edit_state = *json::parse(R"({"cuts":[{"start":0,"end":1000}]})");
    project.zoom_effects = {*json::parse(R"({"at":500})")};
    library::ProjectVersion version;
    version.id = "v-aaaaaa";
    version.name = "Teaser";
    version.kind = library::kVersionKindVersion;
    version.edit_state = json::Value::object();
    project.versions = {version};
    project.main_version_name = "Full";
    return project;
  }

  // Goes straight to the function under test with the fixture's library, cloud and audio
  // conversion. The options are the project id, whether to overwrite, the width and the height.
  common::Result<SyncReply> run(const SyncOptions& options) {
    return sync_project_to_cloud(library(), *cloud_, audio_conversion_, options);
  }
  common::Result<SyncReply> run() { return run({kProjectId, false, 1920, 1080}); }

  // The record as it was put, but for what the update stamps.
  static void expect_only_stamped(library::Project saved, const library::Project& put) {
    // Copies over the fields an update may write and then compares whole records, so a change to
    // another field fails the test. Callers have to check the copied fields themselves, as this
    // comparison can no longer see them.
    saved.updated_at = put.updated_at;
    saved.cloud = put.cloud;
    saved.origin = put.origin;
    saved.versions = put.versions;
    EXPECT_EQ(saved, put);
  }

  // Pasted into the JSON answer without quotes, so it has to be the text of a number; "4.5" is
  // allowed.
  std::string status_ = std::to_string(kKnownRevision);
};

TEST_F(ProjectSyncs, ReplacesASharedVideosMediaAndRecordsTheNewRevision) {
  const library::Project project = shared_project();
  put_publishable(project);

  auto reply = run();
  ASSERT_TRUE(reply) << reply.error().display();

  const auto status = calls_to("desktopSync:status");
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].kind, "query");
  EXPECT_EQ(json::to_compact(status[0].args), R"({"videoId":"video-7"})");
  // The published file, the thumbnail and the sound of the new cut, the first and the last
  // for the video being updated.
  const auto begins = calls_to("multipartUploads:begin");
  // The order matters beyond this check: the fixture numbers stored files as their uploads
  // complete, which is why the apply call below names storage-1 for the video, storage-2 for the
  // thumbnail and storage-3 for the sound.
  ASSERT_EQ(begins.size(), 3u);
  // The 6000 bytes are the length of the file on disk; the project's record says 1.
  EXPECT_EQ(json::to_compact(begins[0].args),
            R"({"contentType":"video/mp4","fileName":"published.mp4","sizeBytes":6000,"videoId":"video-7"})");
  EXPECT_EQ(json::to_compact(begins[1].args),
            R"({"contentType":"image/jpeg","fileName":"thumbnail.jpg","sizeBytes":300})");
  EXPECT_EQ(begins[2].args.find("fileName")->as_string(), "audio.m4a");
  EXPECT_EQ(begins[2].args.find("videoId")->as_string(), "video-7");
  // The sound cut for the upload must not stay behind in the project folder.
  EXPECT_FALSE(fs::exists(folder_of(kProjectId) / "transcript-audio.m4a"));

  const auto applied = calls_to("desktopSync:apply");
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].kind, "action");
  // The duration is that of the kept stretches, 1000 + 500 = 1500 ms. The expected revision is the
  // 4 that the status call returned, which lets the backend refuse if the video changes in
  // between.
  EXPECT_EQ(json::to_compact(applied[0].args),
            R"({"audioStorageId":"storage-3","durationMs":1500,"expectedRevision":4,"height":1080,"kind":"replace",)"
            R"("mimeType":"video/mp4","overwrite":false,"skipTranscription":true,"storageId":"storage-1",)"
            R"("thumbnailStorageId":"storage-2","videoId":"video-7","width":1920})");
  expect_transcript_and_description_sent_to("video-7");
  // stages() does not merge repeats, so this also expects one byte event for each of the three
  // uploads. The video has no event of its own before its bytes, unlike the thumbnail and the
  // sound.
  EXPECT_EQ(stages(), (std::vector<std::string>{"signing-in", "video bytes", "thumbnail", "thumbnail bytes", "audio",
                                                "audio bytes", "updating", "transcript", "done"}));

  EXPECT_EQ(reply->status, "synced");
  EXPECT_EQ(reply->web_revision, 5u);
  EXPECT_EQ(reply->video_url, web_.url() + "/v/tok-1");
  const library::Project saved = saved_project();
  EXPECT_EQ(reply->project.project, saved);
  const library::CloudCopy& copy = *saved.cloud;
  EXPECT_EQ(copy.video_id, "video-7");
  EXPECT_EQ(copy.web_revision, 5u);
  // Up from 2 to the revision of the edit that was published and sent.
  EXPECT_EQ(copy.edit_revision, 3u);
  EXPECT_GT(copy.uploaded_at, project.cloud->uploaded_at);
  // The kept ranges in milliseconds, written as start-end and joined by commas. The next sync
  // compares this key to tell whether the sound has changed.
  EXPECT_EQ(copy.audio_key, "0-1000,2000-2500");
  EXPECT_EQ(copy.share_url, project.cloud->share_url);
  expect_only_stamped(saved, project);
}

TEST_F(ProjectSyncs, SendsTheEditsToTheVideoAProjectWasImportedFrom) {
  const library::Project project = imported_project();
  put_publishable(project);
  // The revision 8.5 has to be stored as 9. Of the version entries only the first is usable: the
  // second names a version the project lacks, the third has no revision and the last is not an
  // object. Those three must be passed over without failing the sync.
  answer("desktopSync:apply", [](const json::Value&) {
    return FunctionAnswer{R"({"editRevision":8.5,"versions":[{"versionId":"v-aaaaaa","editRevision":3},)"
                          R"({"versionId":"v-gone00","editRevision":9},{"versionId":"v-aaaaaa"},7]})"};
  });

  auto reply = run({kProjectId, false, 1920, std::nullopt});
  ASSERT_TRUE(reply) << reply.error().display();

  // Only the published file goes to storage: the web application renders the rest itself.
  const auto begins = calls_to("multipartUploads:begin");
  ASSERT_EQ(begins.size(), 1u);
  EXPECT_EQ(begins[0].args.find("videoId")->as_string(), "web-9");
  const auto applied = calls_to("desktopSync:apply");
  ASSERT_EQ(applied.size(), 1u);
  // An update of kind "edits" carries the edit itself, with the zoom effects and the versions
  // beside Main, where "replace" carries a thumbnail and sound. The cut was written with start
  // before end and comes out with its keys sorted, so this text has them sorted too.
  EXPECT_EQ(json::to_compact(applied[0].args),
            R"({"defaultVersionId":"main","durationMs":1500,"editState":{"cuts":[{"end":1000,"start":0}]},)"
            R"("expectedRevision":4,"kind":"edits","mainVersionName":"Full","mimeType":"video/mp4",)"
            R"("overwrite":false,"storageId":"storage-1","versions":[{"editState":{},"kind":"version",)"
            R"("name":"Teaser","order":0,"versionId":"v-aaaaaa","zoomEffects":[]}],"videoId":"web-9",)"
            R"("zoomEffects":[{"at":500}]})")
      << "no width without its height";
  // The description is sent for an imported video as well, but the transcript is not.
  EXPECT_TRUE(calls_to("videoTranscriptEditing:saveClientTranscript").empty());
  EXPECT_EQ(calls_to("videos:update").size(), 1u);
  EXPECT_EQ(stages(), (std::vector<std::string>{"signing-in", "video bytes", "updating", "done"}));

  EXPECT_EQ(reply->status, "synced");
  EXPECT_EQ(reply->web_revision, 9u);
  // An imported project has no share link, so the address is put together from the site and the
  // video id. The slash at the end of the origin's server must not show up twice.
  EXPECT_EQ(reply->video_url, web_.url() + "/videos/web-9");
  const library::Project saved = saved_project();
  EXPECT_EQ(reply->project.project, saved);
  EXPECT_EQ(saved.origin->web_revision, 9u);
  // The project's own edit revision, kept apart from the web's 9 so that each side's changes can
  // be told from the other's.
  EXPECT_EQ(saved.origin->synced_revision, 3u);
  EXPECT_GT(saved.origin->synced_at.value_or(0), project.created_at);
  EXPECT_EQ(saved.versions.at(0).web_revision, 3u);
  // Updating the video a project came from must not turn it into a shared one.
  EXPECT_FALSE(saved.cloud);
  expect_only_stamped(saved, project);
}

TEST_F(ProjectSyncs, SoundThatDidNotChangeStaysOnTheWeb) {
  // In the first row the remembered key equals the published ranges, so the web is told to keep
  // its sound. In the other two the key differs or is missing, but the recording yields no sound:
  // nothing is uploaded, the update goes through all the same, and the stored key ends up empty so
  // that it does not claim sound the video lacks.
  const struct {
    std::string label;
    Recording recording;
    std::optional<std::string> known_key;
    bool kept;
    std::optional<std::string> stored_key;
  } rows[] = {
      {"the same cut", Recording::WithSound, "0-1000,2000-2500", true, "0-1000,2000-2500"},
      {"a new cut of a silent recording", Recording::Silent, "0-1000", false, std::nullopt},
      {"a new cut of an unreadable recording", Recording::Broken, std::nullopt, false, std::nullopt},
  };
  for (const auto& row : rows) {
    backend_.forget_requests();
    // Forgetting the backend's requests does not touch the progress list, so the row's events are
    // read from this point on.
    const std::size_t first_event = progress_events().size();
    library::Project project = shared_project();
    project.cloud->audio_key = row.known_key;
    put_publishable(project, row.recording);

    auto reply = run();
    ASSERT_TRUE(reply) << row.label << ": " << reply.error().display();
    const json::Value args = calls_to("desktopSync:apply").at(0).args;
    // Only the presence of the field is checked. When the sound is not kept, the field has to be
    // left out.
    EXPECT_EQ(args.find("keepAudio") != nullptr, row.kept) << row.label;
    EXPECT_EQ(args.find("audioStorageId"), nullptr) << row.label;
    EXPECT_EQ(args.find("skipTranscription"), nullptr) << row.label;
    EXPECT_EQ(calls_to("multipartUploads:begin").size(), 2u) << row.label << ": the video and the thumbnail";
    EXPECT_TRUE(calls_to("videoTranscriptEditing:saveClientTranscript").empty()) << row.label;
    std::vector<std::string> expected = {"signing-in", "video bytes", "thumbnail", "thumbnail bytes"};
    // The stage is announced before it is known that the recording has no sound, so "audio"
    // appears without an "audio bytes" after it.
    if (!row.kept) expected.push_back("audio");
    expected.insert(expected.end(), {"updating", "done"});
    EXPECT_EQ(stages(first_event), expected) << row.label;
    EXPECT_EQ(saved_project().cloud->audio_key, row.stored_key) << row.label;
    EXPECT_FALSE(fs::exists(folder_of(kProjectId) / "transcript-audio.m4a")) << row.label;
  }
}

TEST_F(ProjectSyncs, AVideoEditedOnTheWebIsAConflictUnlessThePersonOverwritesIt) {
  // A web revision is rounded to the nearest whole number before it is compared with the known 4:
  // 4.5 becomes 5 and is a conflict, while 4.4 becomes 4 and goes on to the upload. A conflict can
  // also come from the apply call, after the files were sent. Its revision is then the one in the
  // error data, such as 11, or the known 4 if the data names none.
  const struct {
    std::string label;
    std::string status;
    bool overwrite;
    std::optional<std::string> refusal;  // the apply's error data
    std::string answer;                  // "synced" or "conflict"
    std::uint64_t web_revision;
    bool uploads;
  } rows[] = {
      {"edited on the web", "6", false, std::nullopt, "conflict", 6, false},
      {"a half revision counts up", "4.5", false, std::nullopt, "conflict", 5, false},
      {"overwritten", "6", true, std::nullopt, "synced", 5, true},
      {"refused by the update", "4", false, R"({"code":"edited_on_web","editRevision":11})", "conflict", 11, true},
      {"refused without a revision", "4.4", false, R"({"code":"edited_on_web"})", "conflict", kKnownRevision, true},
  };
  for (const auto& row : rows) {
    backend_.forget_requests();
    const library::Project project = shared_project();
    put_publishable(project, Recording::Silent);
    const std::string before = project_json(kProjectId);
    status_ = row.status;
    // The reference to the row stays valid because the table outlives the loop. A refusal fills
    // the answer's second and third parts, the error text and the error data, and leaves the value
    // empty.
    answer("desktopSync:apply", [&row](const json::Value&) {
      if (row.refusal) return FunctionAnswer{std::nullopt, "Edited on the web", row.refusal};
      return FunctionAnswer{R"({"editRevision":5})"};
    });

    auto reply = run({kProjectId, row.overwrite, std::nullopt, std::nullopt});
    ASSERT_TRUE(reply) << row.label << ": " << reply.error().display();
    EXPECT_EQ(reply->status, row.answer) << row.label;
    EXPECT_EQ(reply->web_revision, row.web_revision) << row.label;
    EXPECT_EQ(reply->video_url, web_.url() + "/v/tok-1") << row.label;
    // A conflict seen in the status ends the sync before a byte is uploaded; one raised by the
    // apply call comes after the uploads.
    EXPECT_EQ(calls_to("multipartUploads:begin").empty(), !row.uploads) << row.label;
    EXPECT_EQ(calls_to("desktopSync:apply").empty(), !row.uploads) << row.label;
    // On a conflict the file has to stay the same to the byte. Stamping the newer web revision
    // here would make the next sync take the web's edits as known and replace them without asking.
    if (row.answer == "conflict") {
      EXPECT_EQ(project_json(kProjectId), before) << row.label;
      EXPECT_EQ(reply->project.project, project) << row.label;
    } else {
      EXPECT_TRUE(calls_to("desktopSync:apply").at(0).args.find("overwrite")->as_bool()) << row.label;
      EXPECT_EQ(saved_project().cloud->web_revision, 5u) << row.label;
    }
  }
}

TEST_F(ProjectSyncs, RefusesWithTheSentenceOfWhatStandsInTheWay) {
  const std::string gone =
      "That Vantorix video is gone, or you can't change it from this account. Use Share to upload it as a new video.";
  const struct {
    std::string label;
    // Changes the project before it is written to disk, for instance to edit revision 4 while the
    // published file is at 3. The backend function next to it runs after the default answers are
    // set, so that it can replace them.
    std::function<void(library::Project&)> change;
    std::function<void()> backend;
    std::string error;
    bool reaches_apply;
  } rows[] = {
      {"nothing published", [](library::Project& p) { p.published.reset(); }, [] {},
       "Publish the video before updating it on Vantorix", false},
      {"edited since publishing", [](library::Project& p) { p.edit_revision = 4; }, [] {},
       "You have edited since publishing. Publish latest, then update.", false},
      {"shared on another site", [this](library::Project& p) { p.cloud->server = web_.url() + "/other"; }, [] {},
       "This recording isn't linked to a video on this Vantorix site. Use Share to upload it.", false},
      {"imported from a file",
       [](library::Project& p) {
         // The cloud link has to go first, or the project would still count as shared. What is
         // left is an origin of a kind other than the cloud, which is no link to a video.
         p.cloud.reset();
         p.origin = library::ProjectOrigin{};
         p.origin->kind = "file";
         p.origin->name = "demo.mov";
       },
       [] {}, "This recording isn't linked to a video on this Vantorix site. Use Share to upload it.", false},
      {"an older backend", [](library::Project&) {},
       [this] {
         // A backend without the sync functions answers with this error text, and the sync has to
         // turn it into a sentence the person can act on.
         answer("desktopSync:status", [](const json::Value&) {
           return FunctionAnswer{std::nullopt, "Could not find public function for 'desktopSync:status'"};
         });
       },
       "This Vantorix site can't take updates from the desktop app yet. Use Share to upload it as a new video.", false},
      {"a deleted video", [](library::Project&) {},
       [this] {
         answer("desktopSync:status", [](const json::Value&) {
           return FunctionAnswer{std::nullopt, "Video not found"};
         });
       },
       gone, false},
      {"a status without its fields", [](library::Project&) {},
       [this] {
         // A missing permission is reported as bad data and is not read as "no".
         answer("desktopSync:status", [](const json::Value&) { return FunctionAnswer{R"({"editRevision":4})"}; });
       },
       "Project data error: missing field `canUpdate`", false},
      {"watch only", [](library::Project&) {},
       [this] {
         // The revision matches the known one, so the permission alone stops the sync.
         answer("desktopSync:status",
                [](const json::Value&) { return FunctionAnswer{R"({"editRevision":4,"canUpdate":false})"}; });
       },
       "You can watch this video but not change it. Ask its owner or an organization admin, or use Share to save "
       "your version as a new video.",
       false},
      {"an imported video without an edit",
       [this](library::Project& p) {
         // Replaces the whole shared project with an imported one. That kind of update sends the
         // edit state, so without one there is nothing to send.
         p = imported_project();
         p.edit_state.reset();
       },
       [] {}, "Make an edit before updating the Vantorix video", false},
      {"refused in so many words", [](library::Project&) {},
       [this] {
         // A message inside the error data wins over the error text "x".
         answer("desktopSync:apply", [](const json::Value&) {
           return FunctionAnswer{std::nullopt, "x", R"({"message":"Quota reached"})"};
         });
       },
       "Quota reached", true},
      {"refused as text", [](library::Project&) {},
       [this] {
         // Error data may also be a bare string. "Not authorized" within it leads to the sentence
         // for a video that is gone or can't be changed.
         answer("desktopSync:apply", [](const json::Value&) {
           return FunctionAnswer{std::nullopt, "x", R"("Not authorized here")"};
         });
       },
       gone, true},
      {"refused without words", [](library::Project&) {},
       [this] {
         // Data with neither a message nor a known code gives the general sentence, and the "x" is
         // not shown.
         answer("desktopSync:apply", [](const json::Value&) {
           return FunctionAnswer{std::nullopt, "x", R"({"code":"busy"})"};
         });
       },
       "The update failed", true},
      {"failed without error data", [](library::Project&) {},
       [this] {
         // Much the same words as in the bare string above, but as the error text without data,
         // and then they are shown as they came.
         answer("desktopSync:apply", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Not authorized"}; });
       },
       "Not authorized", true},
  };
  for (const auto& row : rows) {
    backend_.forget_requests();
    // Set again for each row, because an earlier row may have replaced either answer. This has to
    // come before row.backend().
    answer("desktopSync:status",
           [](const json::Value&) { return FunctionAnswer{R"({"canUpdate":true,"editRevision":4})"}; });
    answer("desktopSync:apply", [](const json::Value&) { return FunctionAnswer{R"({"editRevision":5})"}; });
    library::Project project = shared_project();
    row.change(project);
    put_publishable(project, Recording::Silent);
    row.backend();
    const std::string before = project_json(kProjectId);

    auto reply = run();
    ASSERT_FALSE(reply) << row.label;
    EXPECT_EQ(reply.error().display(), row.error) << row.label;
    EXPECT_EQ(project_json(kProjectId), before) << row.label;
    // Refusals by the apply call come after the uploads; the others must be found before anything
    // is sent.
    EXPECT_EQ(calls_to("multipartUploads:begin").empty(), !row.reaches_apply) << row.label;
    EXPECT_EQ(calls_to("desktopSync:apply").size(), row.reaches_apply ? 1u : 0u) << row.label;
  }
}

TEST_F(ProjectSyncs, NeedsTheSignedInPersonInTheVideosOrganisation) {
  const struct {
    std::string label;
    std::optional<std::string> video_org;
    std::optional<std::string> video_org_name;
    std::optional<std::string> active;
    std::string error;  // empty: synced
  } rows[] = {
      {"another organisation", "org_A1", "Acme", "org_B2",
       "This video was uploaded to Acme. Switch to it to update it."},
      {"the personal library", std::nullopt, std::nullopt, "org_B2",
       "This video was uploaded to your Personal account. Switch to it to update it."},
      {"an organisation from the personal library", "org_A1", std::nullopt, std::nullopt,
       "This video was uploaded to your Personal account. Switch to it to update it."},
      {"the same organisation", "org_B2", "Bolt", "org_B2", ""},
  };
  for (const auto& row : rows) {
    work_in_organization(row.active);
    backend_.forget_requests();
    library::Project project = imported_project();
    project.origin->org_id = row.video_org;
    project.origin->org_name = row.video_org_name;
    put_publishable(project, Recording::Silent);

    auto reply = run();
    if (row.error.empty()) {
      ASSERT_TRUE(reply) << row.label << ": " << reply.error().display();
      EXPECT_EQ(reply->status, "synced") << row.label;
      continue;
    }
    ASSERT_FALSE(reply) << row.label;
    EXPECT_EQ(reply.error().display(), row.error) << row.label;
    // The organisation is compared before the backend is asked about the video, so a mismatch
    // costs no status call.
    EXPECT_TRUE(calls_to("desktopSync:status").empty()) << row.label;
  }

  // Signed out: the token machinery's sentence, before any call.
  put_publishable(shared_project(), Recording::Silent);
  // The session and the setting are both changed before the cloud is made again, so that the new
  // one starts signed out.
  secrets_->remove("com.vantorix.desktop.session", session_account());
  write_settings(false);
  make_cloud();
  backend_.forget_requests();
  auto signed_out = run();
  ASSERT_FALSE(signed_out);
  EXPECT_EQ(signed_out.error().display(), "Sign in to Vantorix first");
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(ProjectSyncs, WhatFailsAfterTheUpdateDoesNotUndoIt) {
  // The transcript and the description are not worth failing an update the video already has.
  const library::Project project = shared_project();
  put_publishable(project);
  // Both calls that follow the update fail here, and the sync still has to succeed and record
  // revision 5.
  answer("videoTranscriptEditing:saveClientTranscript", [](const json::Value&) {
    return FunctionAnswer{std::nullopt, "Transcript too long"};
  });
  answer("videos:update", [](const json::Value&) { return FunctionAnswer{std::nullopt, "Not allowed"}; });
  auto reply = run();
  ASSERT_TRUE(reply) << reply.error().display();
  EXPECT_EQ(saved_project().cloud->web_revision, 5u);

  // A file the store refuses ends the sync before the update, with the project as it was.
  put_publishable(project, Recording::Silent);
  // Read after the project was put back, because the first sync stamped revision 5 into the file.
  std::string before = project_json(kProjectId);
  backend_.forget_requests();
  store([](const CloudStandIn::Request&, int) { return CloudStandIn::Answer{403, "denied"}; });
  auto refused = run();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().display(), "Storage refused part 1 (403 Forbidden)");
  EXPECT_TRUE(calls_to("desktopSync:apply").empty());
  EXPECT_EQ(project_json(kProjectId), before);

  // A project deleted while its file was sent: the video is updated, the person told.
  put_publishable(project, Recording::Silent);
  backend_.forget_requests();
  // Deletes the project while the store is answering and then accepts the part, so the sync
  // carries on with its folder gone. A later call finds nothing to delete, which remove_all does
  // not treat as an error.
  store([this](const CloudStandIn::Request& request, int) {
    fs::remove_all(root() / (kProjectId + ".vantorix"));
    return CloudStandIn::Answer{200, "", "", {}, {{"ETag", "\"etag-" + request.target.substr(6) + "\""}}};
  });
  auto deleted = run();
  ASSERT_FALSE(deleted);
  EXPECT_EQ(deleted.error().display(), "This project no longer exists");
  // The update still goes out once; what fails is recording it in a project that is no longer
  // there. The check after this one makes sure the sync does not bring the project file back.
  EXPECT_EQ(calls_to("desktopSync:apply").size(), 1u);
  EXPECT_FALSE(fs::exists(root() / (kProjectId + ".vantorix") / "project.json"));
}

TEST_F(ProjectSyncs, AStampLeavesALinkThatNowNamesAnotherVideoAlone) {
  // The project was shared again, as a new video, while the old one was being updated.
  library::Project project = shared_project();
  put_publishable(project, Recording::Silent);
  library::Project reshared = project;
  reshared.cloud->video_id = "video-8";
  reshared.cloud->web_revision = 0;
  // Puts the reshared project on disk while the update of video-7 is being answered. When the
  // answer's revision 5 is to be stored, the file already links to video-8.
  answer("desktopSync:apply", [this, reshared](const json::Value&) {
    put_project(reshared);
    return FunctionAnswer{R"({"editRevision":5})"};
  });
  auto reply = run();
  ASSERT_TRUE(reply) << reply.error().display();
  // The link still has web revision 0. Stamping the 5 would give video-8 a revision that belongs
  // to video-7, so the sync has to look at the record on disk again and not write back the one it
  // started with.
  EXPECT_EQ(reply->project.project.cloud, reshared.cloud);
}

TEST_F(ProjectSyncs, TheReplyNamesItsFourPartsInOrder) {
  put_publishable(shared_project(), Recording::Silent);
  auto reply = run();
  ASSERT_TRUE(reply) << reply.error().display();
  // Compared as text because the order is the point: with sorted keys "project" would come before
  // "status". The closing brace in the second check is the end of the project object.
  const std::string text = json::to_compact(*reply);
  EXPECT_TRUE(text.starts_with(R"({"status":"synced","project":{"schema":"vantorix.desktop.project")")) << text;
  EXPECT_TRUE(text.ends_with(R"(},"webRevision":5,"videoUrl":")" + web_.url() + R"(/v/tok-1"})")) << text;
}

}  // namespace
}  // namespace vantorix::cloud
