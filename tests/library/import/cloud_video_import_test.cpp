#include "library/import/cloud_video_import.h"

#include "cloud/sharing/upload_fixture.h"
#include "common/json/json.h"
#include "library/library_fixture.h"
#include "library/project/project_listing.h"
#include "library/project/project_store.h"
#include "platform/linux/ffmpeg_media_files.h"
#include "support/test_media.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using test_support::CloudStandIn;
using test_support::UploadFixture;

// A file the media layer reads: one second of 160 × 120 picture.
const std::string& sample_video() {
  // Encoded once per test process and then shared. When ffmpeg fails the string stays empty, and
  // the first test checks for that before it imports.
  static const std::string bytes = [] {
    test_support::TemporaryFolder folder;
    const fs::path file = folder.path() / "sample.mp4";
    // Length and picture size differ on purpose from those in video_reply() (4321.6 ms, 1920 ×
    // 1080), so a test can tell measured values from values the backend declared.
    const bool made = test_support::make_media(file, {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=30:duration=1",
                                                      "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    return made ? test_support::read_file_text(file) : std::string();
  }();
  return bytes;
}

// Offers a complete video by default: screen, camera, audio, thumbnail, transcript, edits and
// versions. Tests replace single parts of it. started_ and progress_ grow across imports within
// one test, so a test that imports in a loop takes the last element or clears the list.
class CloudVideoImport : public UploadFixture {
 protected:
  CloudVideoImport() {
    media_["/screen"] = {200, sample_video(), "video/mp4"};
    media_["/camera"] = {200, "camera bytes", "video/webm"};
    // The store names no type here, and the import still has to choose an ending: the first test
    // expects audio.m4a.
    media_["/audio"] = {200, "audio bytes", ""};
    media_["/thumb"] = {200, "png bytes", "image/png"};
    // The handler looks the target up at each request, so a later serve() takes effect without
    // registering it again. It shares media_mutex_ with serve().
    store_.handle([this](const CloudStandIn::Request& request) {
      std::lock_guard lock(media_mutex_);
      const auto found = media_.find(request.target);
      if (found == media_.end()) return CloudStandIn::Answer{404, "", "text/plain"};
      CloudStandIn::Answer answer = found->second;
      // A HEAD answer keeps the status and type of the GET answer but carries no body.
      if (request.method == "HEAD") answer.body.clear();
      return answer;
    });
    answer("videos:get", [this](const json::Value&) { return FunctionAnswer{video_reply()}; });
    // Five versions, of which the import keeps two. "main", "v-Bad" and the entry without an
    // editState are dropped; "v-def456" stays although its kind is unknown, its revision negative
    // and its name missing.
    answer("desktopSync:versions", [](const json::Value&) {
      return FunctionAnswer{R"({"versions":[
        {"versionId":"v-abc123","name":"  Short   cut ","kind":"clip","order":2,"editRevision":4,
         "editState":{"version":3,"tracks":[]},"zoomEffects":[{"id":"z"}],"title":"Teaser","captionStyle":{"a":1}},
        {"versionId":"main","editState":{}},
        {"versionId":"v-Bad","editState":{}},
        {"versionId":"v-nostate1"},
        {"versionId":"v-def456","editState":{"version":3,"tracks":[]},"kind":"odd","editRevision":-3}],
        "defaultVersionId":"v-def456","mainVersionName":" Main "})"};
    });
  }

  // The transcript holds the awkward cases: a segment that ends (500) before it starts (1000), one
  // of blanks alone, and a word chunk that is no array. The addresses point at the store of the
  // running test, so the text is built at each call.
  std::string video_reply() const {
    return R"({"screenUrl":")" + store_.url() + R"(/screen","cameraUrl":")" + store_.url() +
           R"(/camera","audioUrl":")" + store_.url() + R"(/audio","thumbnailUrl":")" + store_.url() +
           R"(/thumb","title":"Quarterly demo","durationMs":4321.6,"width":1920,"height":1080,"editRevision":7,
           "editState":{"version":3,"tracks":[],"note":"cloud"},"zoomEffects":[{"id":"zoom-1"}],
           "transcript":{"wordTiming":"word","segments":[{"start":0,"end":900,"text":" Hello there "},
             {"start":1000,"end":500,"text":"Back"},{"start":2000,"end":2500,"text":"   "}],
             "wordChunks":[[{"start":0,"end":400,"text":"Hello"}],"not a chunk",[{"start":500,"end":900,"text":"there"}]]}})";
  }

  // Replaces an answer that is already there; a plain insert would keep the constructor's default.
  // The lock is needed because the handler reads the same map.
  void serve(const std::string& target, CloudStandIn::Answer answer) {
    std::lock_guard lock(media_mutex_);
    media_.insert_or_assign(target, std::move(answer));
  }

  // Runs one import and records its events. cloud_ is read at the time of the call, so a client
  // rebuilt by make_cloud() is the one used.
  common::Result<ProjectEntry> import(std::string_view video_id = "k57abc_1") {
    const ImportEvents events{[this](const ProjectEntry& entry) { started_.push_back(entry); },
                              [this](const ImportProgress& progress) { progress_.push_back(progress); }};
    return import_cloud_video(library_.library(), *cloud_, media_files_, video_id, events);
  }

  std::vector<Project> projects() const {
    auto listed = list_library_projects(library_.root());
    return listed ? *listed : std::vector<Project>{};
  }
  // Builds the path and nothing more. LibraryFixture::folder_of would also create the folder, and
  // a check must not add folders to the library.
  fs::path folder_of(const std::string& id) const { return library_.root() / (id + ".vantorix"); }

  // Methods and paths of the store's requests, in order.
  std::vector<std::string> store_requests() const {
    std::vector<std::string> seen;
    for (const auto& request : store_.requests()) seen.push_back(request.method + " " + request.target);
    return seen;
  }

  test::LibraryFixture library_;
  platform::linux::FfmpegMediaFiles media_files_;
  // Gets an entry once a project exists, so it stays empty when an import is refused earlier. It
  // is also how a test learns the id of a project whose import failed.
  std::vector<ProjectEntry> started_;
  std::vector<ImportProgress> progress_;
  std::mutex media_mutex_;
  std::map<std::string, CloudStandIn::Answer> media_;
};

// Follows one import through its backend calls, downloads, stored record, transcript file and
// events.
TEST_F(CloudVideoImport, MakesAReadyProjectOfTheVideoItsFilesTranscriptEditsAndVersions) {
  // Stops here if no sample could be encoded, so a missing encoder is not mistaken for a broken
  // import.
  ASSERT_FALSE(sample_video().empty()) << "ffmpeg could not make the sample video";
  auto entry = import();
  ASSERT_TRUE(entry) << entry.error().display();
  EXPECT_EQ(call_names(), (std::vector<std::string>{"query videos:get", "query desktopSync:versions"}));
  EXPECT_EQ(json::to_compact(calls_to("videos:get")[0].args), R"({"editStateVersion":3,"videoId":"k57abc_1"})");
  // Each file is asked for with HEAD before GET, and the files come one after the other: screen,
  // camera, audio, thumbnail.
  EXPECT_EQ(store_requests(), (std::vector<std::string>{"HEAD /screen", "GET /screen", "HEAD /camera", "GET /camera",
                                                        "HEAD /audio", "GET /audio", "HEAD /thumb", "GET /thumb"}));
  // The session's token belongs to the backend. Requests to the storage addresses must go out
  // without it.
  for (const auto& request : store_.requests()) EXPECT_EQ(request.header("authorization"), "");

  // Reads the record back from disk, so the checks cover what was stored and not just what the
  // call returned.
  auto project = read_project_file(library_.library(), entry->project.id);
  ASSERT_TRUE(project) << project.error().display();
  EXPECT_EQ(project->status, "ready");
  EXPECT_EQ(project->mode, "screen_camera");
  EXPECT_EQ(project->title, "Quarterly demo");
  // The endings follow the content types of the store: video/webm gives .webm, image/png gives
  // .png.
  EXPECT_EQ(project->files.screen, "screen.mp4");
  EXPECT_EQ(project->files.camera, "camera.webm");
  EXPECT_EQ(project->files.audio, "audio.m4a");
  EXPECT_EQ(project->files.thumbnail, "thumbnail.png");
  EXPECT_EQ(project->files.cursor, std::nullopt);
  // Measured from the screen file, about 1000 ms, and not the 4321.6 ms of the reply. The
  // tolerance leaves room for how the container counts its last frame.
  EXPECT_NEAR(static_cast<double>(project->duration_ms), 1000, 100);
  EXPECT_EQ(project->width, 160u);
  EXPECT_EQ(project->height, 120u);
  // The edit state keeps keys the import does not use itself, such as "note". They print in
  // alphabetical order, though the reply sends "version" first.
  EXPECT_EQ(json::to_compact(*project->edit_state), R"({"note":"cloud","tracks":[],"version":3})");
  ASSERT_EQ(project->zoom_effects.size(), 1u);
  // Local edits start counting at 0. The backend's revision 7 goes to origin.web_revision instead.
  EXPECT_EQ(project->edit_revision, 0u);
  EXPECT_EQ(project->cloud, std::nullopt);

  ASSERT_EQ(project->versions.size(), 2u);
  const ProjectVersion& clip = project->versions[0];
  EXPECT_EQ(clip.id, "v-abc123");
  EXPECT_EQ(clip.kind, "clip");
  // Outer blanks go and inner runs shrink to one: "  Short   cut " becomes "Short cut".
  EXPECT_EQ(clip.name, "Short cut");
  EXPECT_EQ(clip.order, 2u);
  EXPECT_EQ(clip.title, "Teaser");
  EXPECT_EQ(clip.web_revision, 4u);
  // Versions split their revisions the same way as the project: 4 from the backend, 0 for local
  // edits.
  EXPECT_EQ(clip.edit_revision, 0u);
  EXPECT_TRUE(clip.caption_style.has_value());
  // The kind "odd" falls back to "version", the missing name to "Version", and the revision -3 to
  // 0.
  EXPECT_EQ(project->versions[1].kind, "version");
  EXPECT_EQ(project->versions[1].name, "Version");
  EXPECT_EQ(project->versions[1].web_revision, 0u);
  // May name v-def456 because that version was kept. The main version's name " Main " is not
  // stored.
  EXPECT_EQ(project->default_version_id, "v-def456");
  EXPECT_EQ(project->main_version_name, std::nullopt);

  ASSERT_TRUE(project->origin);
  const ProjectOrigin& origin = *project->origin;
  EXPECT_EQ(origin.kind, "cloud");
  EXPECT_EQ(origin.name, "Quarterly demo");
  EXPECT_EQ(origin.video_id, "k57abc_1");
  EXPECT_EQ(origin.server, web_.url());
  EXPECT_EQ(origin.web_revision, 7u);
  EXPECT_EQ(origin.synced_revision, 0u);
  // A missing time counts as 0 and fails here too.
  EXPECT_GT(origin.synced_at.value_or(0), 0u);
  EXPECT_EQ(origin.org_id, std::nullopt);
  EXPECT_EQ(origin.org_name, std::nullopt);

  const fs::path folder = folder_of(entry->project.id);
  EXPECT_EQ(test_support::read_file_text(folder / "camera.webm"), "camera bytes");
  const std::string transcript = test_support::read_file_text(folder / "transcript.json");
  // The duration here is the reply's 4321.6 rounded to 4322, not the measured one. The segment
  // from 1000 to 500 is stored as 1000 to 1000, the blank one is left out, and the words of the
  // two valid chunks form one flat list.
  EXPECT_NE(transcript.find(
                R"("engine":"vantorix","language":null,"wordTiming":"word","durationMs":4322,)"
                R"("segments":[{"start":0,"end":900,"text":"Hello there"},{"start":1000,"end":1000,"text":"Back"}],)"
                R"("words":[{"start":0,"end":400,"text":"Hello"},{"start":500,"end":900,"text":"there"}])"),
            std::string::npos)
      << transcript;
  ASSERT_TRUE(project->transcript);
  EXPECT_EQ(project->transcript->status, "done");
  EXPECT_EQ(project->transcript->engine, "vantorix");
  EXPECT_EQ(project->transcript->word_count, 2u);

  // The start event is sent once, while the project is still "importing"; the entry returned at
  // the end says "ready".
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].project.status, "importing");
  EXPECT_EQ(started_[0].project.id, entry->project.id);
  // Each small file with a declared length reports once, at its end; then "done".
  ASSERT_EQ(progress_.size(), 5u);
  EXPECT_EQ(progress_[0].file, "screen");
  EXPECT_EQ(progress_[0].received_bytes, sample_video().size());
  EXPECT_EQ(progress_[1].file, "camera");
  // Four files with one report each, then this stage without a file: five events in all.
  EXPECT_EQ(progress_[4], import_stage(entry->project.id, "done", std::nullopt));
  EXPECT_EQ(entry->project.status, "ready");
}

// Covers a backend that refuses newer arguments and a reply with poor values. The import must
// still end in a ready project.
TEST_F(CloudVideoImport, FallsBackWhereTheBackendOrTheFilesGiveLess) {
  int video_calls = 0;
  answer("videos:get", [&](const json::Value& args) {
    ++video_calls;
    // Refuses a call that carries editStateVersion, so the import has to ask again with the video
    // id alone.
    if (args.find("editStateVersion") != nullptr) return FunctionAnswer{std::nullopt, "Uncaught Error: bad argument"};
    return FunctionAnswer{R"({"url":")" + store_.url() + R"(/screen","cameraUrl":")" + store_.url() +
                          R"(/camera","audioUrl":")" + store_.url() +
                          R"(/audio","mimeType":"video/webm","title":"","durationMs":2500,"width":640,"height":360,
                          "editState":"not an object","zoomEffects":{},"transcript":{"segments":[],
                          "wordTiming":"word","wordChunks":[[{"start":0,"end":1,"text":"lonely"}]]}})"};
  });
  answer("desktopSync:versions", [](const json::Value&) { return FunctionAnswer{std::nullopt, "No such function"}; });
  // These bytes cannot be measured, so duration and picture size come from the reply: 2500 ms, 640
  // × 360. With no type from the store, the reply's mimeType video/webm leads to screen.webm.
  serve("/screen", {200, "not a video at all", ""});
  serve("/audio", {404, "", "text/plain"});

  auto entry = import();
  ASSERT_TRUE(entry) << entry.error().display();
  EXPECT_EQ(video_calls, 2);
  EXPECT_EQ(json::to_compact(calls_to("videos:get")[1].args), R"({"videoId":"k57abc_1"})");
  // The versions are asked for twice as well. When both calls fail, the project simply has no
  // versions.
  EXPECT_EQ(calls_to("desktopSync:versions").size(), 2u);
  // The camera goes with a screen file of its own only; the plain address has none.
  EXPECT_EQ(store_requests(), (std::vector<std::string>{"HEAD /screen", "GET /screen", "HEAD /audio", "GET /audio"}));

  const Project& project = entry->project;
  EXPECT_EQ(project.status, "ready");
  EXPECT_EQ(project.mode, "screen");
  EXPECT_EQ(project.title, "Untitled recording");
  EXPECT_EQ(project.files.screen, "screen.webm");
  EXPECT_EQ(project.files.camera, std::nullopt);
  // A 404 for the audio costs the project its audio file but does not fail the import.
  EXPECT_EQ(project.files.audio, std::nullopt);
  EXPECT_EQ(project.duration_ms, 2500u);
  EXPECT_EQ(project.width, 640u);
  EXPECT_EQ(project.height, 360u);
  EXPECT_EQ(project.edit_state, std::nullopt);
  EXPECT_TRUE(project.zoom_effects.empty());
  EXPECT_TRUE(project.versions.empty());
  // Without segments there is no transcript at all, even though the reply holds a word with its
  // times.
  EXPECT_EQ(project.transcript, std::nullopt);
  EXPECT_FALSE(fs::exists(folder_of(project.id) / "transcript.json"));
  EXPECT_EQ(project.origin->web_revision, 0u);
}

TEST_F(CloudVideoImport, AnAudioFileThatBreaksOffLeavesNoHalfOfItInTheReadyProject) {
  CloudStandIn::Answer broken{200, std::string(4096, 'a'), "audio/mp4"};
  // The connection ends after 1024 of the 4096 bytes.
  broken.cut_after_bytes = 1024;
  serve("/audio", broken);

  auto entry = import();
  ASSERT_TRUE(entry) << entry.error().display();
  EXPECT_EQ(entry->project.status, "ready");
  EXPECT_EQ(entry->project.files.audio, std::nullopt);
  // Looks for the prefix and not one exact name, so a leftover under any ending is found too.
  for (const auto& file : fs::directory_iterator(folder_of(entry->project.id))) {
    EXPECT_FALSE(file.path().filename().string().starts_with("audio")) << file.path();
  }
  // The thumbnail is fetched after the audio, so this shows that the import went on after the
  // broken download.
  EXPECT_EQ(entry->project.files.thumbnail, "thumbnail.png");
}

// Covers refusals that come before a project is made: malformed ids, failing calls, replies
// without a file, and a missing session.
TEST_F(CloudVideoImport, RefusesBeforeAnyProjectExists) {
  struct Row {
    std::string video_id;
    std::string reply;  // of "videos:get"; empty: the call fails
    std::string sentence;
    bool is_sent;  // whether the backend heard of it
  };
  const std::vector<Row> rows = {
      {std::string(65, 'a'), "null", "Unknown Vantorix video", false},
      {"has-dash", "null", "Unknown Vantorix video", false},
      {"", "null", "Unknown Vantorix video", false},
      {"k57", "", "second refusal", true},
      {"k57", "null", "This Vantorix video has no downloadable file", true},
      {"k57", R"(["screenUrl"])", "This Vantorix video has no downloadable file", true},
      {"k57", R"({"screenUrl":"","title":"x"})", "This Vantorix video has no downloadable file", true},
  };
  for (const Row& row : rows) {
    // Clears the record, so the checks below see the calls of this row alone.
    backend_.forget_requests();
    int calls = 0;
    answer("videos:get", [&](const json::Value&) {
      ++calls;
      if (!row.reply.empty()) return FunctionAnswer{row.reply};
      // The import calls twice when the first call fails. The sentence of the second refusal is
      // the one the user gets.
      return FunctionAnswer{std::nullopt, calls == 1 ? "first refusal" : "second refusal"};
    });
    auto entry = import(row.video_id);
    ASSERT_FALSE(entry) << row.video_id;
    EXPECT_EQ(entry.error().display(), row.sentence);
    EXPECT_EQ(!backend_.requests().empty(), row.is_sent) << row.sentence;
    EXPECT_TRUE(calls_to("desktopSync:versions").empty());
  }
  // The client is rebuilt after the session is removed, so that it starts out signed out.
  secrets_->remove("com.vantorix.desktop.session", session_account());
  make_cloud();
  EXPECT_EQ(import().error().display(), "Sign in to Vantorix first");
  // Holds for the rows above as well: none of them left a project, sent a start event or reached
  // the store.
  EXPECT_TRUE(projects().empty());
  EXPECT_TRUE(started_.empty());
  EXPECT_TRUE(store_.requests().empty());
}

// Screen and camera are required once the reply offers them, unlike audio. The sentence returned
// to the caller is also stored as the project's failure.
TEST_F(CloudVideoImport, AFailedScreenOrCameraDownloadLeavesAFailedProject) {
  struct Row {
    std::string target;
    CloudStandIn::Answer answer;
    std::string sentence;
  };
  const std::vector<Row> rows = {
      {"/screen", {403, "", "text/plain"}, "Vantorix storage refused the screen download (403 Forbidden)"},
      {"/camera", {200, "", "video/webm"}, "The camera download was empty"},
  };
  for (const Row& row : rows) {
    // Puts the good screen file back, since the first row replaced it with a 403. Without this the
    // camera row would fail on the screen.
    serve("/screen", {200, sample_video(), "video/mp4"});
    serve(row.target, row.answer);
    progress_.clear();
    auto entry = import();
    ASSERT_FALSE(entry);
    EXPECT_EQ(entry.error().display(), row.sentence);
    // The failed call returns no entry, so the id comes from the start event.
    const std::string id = started_.back().project.id;
    auto project = read_project_file(library_.library(), id);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->status, "failed");
    EXPECT_EQ(project->failure, row.sentence);
    EXPECT_EQ(project->origin, std::nullopt);
    for (const ImportProgress& progress : progress_) EXPECT_NE(progress.stage, "done");
  }
  // The screen file of the second import stays in its failed project.
  EXPECT_TRUE(fs::exists(folder_of(started_.back().project.id) / "screen.mp4"));
}

// An import spans several calls, and the user may switch organisation between them. Tokens and
// origin must stay with the one that was active at the start.
TEST_F(CloudVideoImport, EveryCallUsesTheOrganisationActiveWhenTheImportBegan) {
  work_in_organization("org_A1");
  name_tokens_after_their_organization();
  answer("videos:get", [this](const json::Value&) {
    // Switches while the first call is being answered, so the call for the versions is the one
    // that could pick up org_B2.
    choose("org_B2");
    return FunctionAnswer{video_reply()};
  });
  auto entry = import();
  ASSERT_TRUE(entry) << entry.error().display();
  const auto requests = backend_.requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) EXPECT_EQ(request.header("authorization"), "Bearer access-org_A1");
  EXPECT_EQ(entry->project.origin->org_id, "org_A1");
  EXPECT_EQ(entry->project.origin->org_name, "Acme");
}

}  // namespace
}  // namespace vantorix::library
