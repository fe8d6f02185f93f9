/*
 * Checks what setup_app does, from two sides. With RecordingSteps in place of the real steps, the
 * tests read the exact order of steps, how many state objects existed at each one and what a
 * failing step stops. With AssembledApp::setup they plant files under a home folder first, run the
 * start-up over them and then look at the disk. The helpers planted, put and stored carry projects
 * to and from project.json for that second kind, so whole projects can be compared before and
 * after.
 */
#include "app/startup/setup_app.h"
#include "app/shortcuts/shortcut_targets.h"

#include "agents/doc_export_images.h"
#include "agents/local_mcp_state.h"
#include "app/links/pending_desktop_link.h"
#include "app/system/system_services.h"
#include "app/tray/tray.h"
#include "app/updates/updates_state.h"
#include "cloud/cloud.h"
#include "cloud/sharing/guides/guide_turns.h"
#include "cloud/sharing/sharing_services.h"
#include "common/clock.h"
#include "library/edit/edit_state_migration.h"
#include "library/export/export_encodings.h"
#include "library/export/export_state.h"
#include "library/import/import_state.h"
#include "library/project/library.h"
#include "library/project/project.h"
#include "library/project/project_recovery.h"
#include "library/project/project_store.h"
#include "platform/fake/fake_media_files.h"
#include "recording/capture_services.h"
#include "recording/pickers/area_picker.h"
#include "recording/recorder.h"
#include "recording/window_previews_dir.h"
#include "screenshots/ocr/text_capture.h"
#include "screenshots/ocr/text_recognition.h"
#include "screenshots/screenshot_dir.h"
#include "screenshots/scroll/scroll_capture_state.h"
#include "screenshots/stack/capture_stack.h"
#include "settings/capture_prefs_store.h"
#include "settings/keystroke_settings_store.h"
#include "settings/shortcuts_state.h"
#include "sop/session/sop_capture.h"
#include "sop/store/store_lock.h"
#include "support/assembled_app.h"
#include "support/file_text.h"
#include "transcription/transcriber.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeindex>
#include <vector>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;
using common::AppError;
using common::Result;
using test_support::AssembledApp;
using test_support::read_file_text;

// Writes the file, creating its folder first.
void plant(const fs::path& file, const std::string& text) {
  // A folder that already exists is no error here, so several files can be planted into one folder
  // one after another.
  fs::create_directories(file.parent_path());
  test_support::write_file_text(file, text);
}

// Every state object the start-up registers today, in its order.
const std::vector<std::type_index> kRegistrationOrder = {typeid(recording::WindowPreviewsDir),
                                                         typeid(screenshots::ScreenshotDir),
                                                         typeid(library::Library),
                                                         typeid(recording::Recorder),
                                                         typeid(recording::CaptureServices),
                                                         typeid(SystemServices),
                                                         typeid(screenshots::TextRecognition),
                                                         typeid(screenshots::ScrollCaptureState),
                                                         typeid(screenshots::CaptureStack),
                                                         typeid(recording::AreaPicker),
                                                         typeid(screenshots::TextCaptureState),
                                                         typeid(settings::CapturePrefsStore),
                                                         typeid(cloud::Cloud),
                                                         typeid(cloud::SharingServices),
                                                         typeid(cloud::GuideUploadTurns),
                                                         typeid(transcription::Transcriber),
                                                         typeid(settings::KeystrokeSettingsStore),
                                                         typeid(sop::SopCapture),
                                                         typeid(sop::SopStoreTurn),
                                                         typeid(agents::LocalMcpState),
                                                         typeid(agents::DocExportImages),
                                                         typeid(library::ExportState),
                                                         typeid(library::ExportEncodings),
                                                         typeid(library::ImportState),
                                                         typeid(PendingDesktopLink),
                                                         typeid(TrayState),
                                                         typeid(ShortcutTargets),
                                                         typeid(settings::Shortcuts),
                                                         typeid(Updates)};

// Records each step, with the number of state objects registered when it ran, and fails the one
// step named `failing`.
class RecordingSteps final : public SetupSteps {
 public:
  // The registry is held by reference, so it must outlive the steps, and its size is read afresh
  // when a step runs.
  RecordingSteps(fs::path base, StateRegistry& states) : base_(std::move(base)), states_(states) {}

  // One entry per step in the form "cache folder [0]", where the bracket holds the number of
  // registered state objects. A step that fails is logged too, as the last entry.
  std::vector<std::string> log;
  // Compared with the step name without its bracket, and for equality, so "allow Vantorix" does
  // not also fail "allow Vantorix/Screenshots". Left unset, it matches no step.
  std::string failing;

  // Hands back the path without creating anything, so setup_app goes on with a folder that may not
  // exist on disk.
  Result<fs::path> prepare_library_root() override { return path_step("library root", base_ / "Vantorix"); }
  // The interface gives this step no result to return, so the outcome is dropped. Naming such a
  // step in `failing` would not stop the start-up, which is why the fatal cases below leave these
  // steps out.
  void recover_interrupted_projects(const library::Library&) override { (void)step("repair projects"); }
  void migrate_stored_edit_states(const library::Library&) override { (void)step("migrate edit states"); }
  // Logged relative to the base, so the expected text does not depend on where the test's home
  // lies: base/cache/window-previews becomes "allow cache/window-previews".
  Result<void> allow_folder(const fs::path& folder) override { return step("allow " + relative(folder)); }
  Result<fs::path> cache_folder() override { return path_step("cache folder", base_ / "cache"); }
  Result<fs::path> data_folder() override { return path_step("data folder", base_ / "data"); }
  Result<void> create_folder(const fs::path& folder) override { return step("create " + relative(folder)); }
  void remove_folder(const fs::path& folder) override { (void)step("remove " + relative(folder)); }
  void remove_write_leftovers(const library::Library&, const fs::path& data) override {
    (void)step("remove write leftovers in projects and " + relative(data));
  }

 private:
  // Works on the path text alone and does not touch the disk, which matters because these steps
  // create no folders.
  std::string relative(const fs::path& path) const { return path.lexically_relative(base_).string(); }

  // The single place where a step is logged and its failure decided; the overrides above differ in
  // the name they pass and in what they do with the result.
  Result<void> step(const std::string& name) {
    // Logged before the failure check, so the failing step counts among the steps run.
    log.push_back(name + " [" + std::to_string(states_.registered_types().size()) + "]");
    // The fatal-step test expects this exact text back from setup_app.
    if (name == failing) return AppError::message("cannot " + name);
    return {};
  }
  // For steps that answer with a path: the step is logged first, then either its error is passed
  // on or the prepared path is returned.
  Result<fs::path> path_step(const std::string& name, fs::path path) {
    if (auto done = step(name); !done) return done.error();
    return path;
  }

  fs::path base_;
  StateRegistry& states_;
};

// The brackets show when registration happens. WindowPreviewsDir is registered between "remove
// Vantorix/.window-previews" at 0 and "remove cache/screenshots" at 1; the count is still 1 at the
// last step, so the rest of kRegistrationOrder is registered after all steps are done.
TEST(SetupApp, RunsItsStepsAndRegistersItsStateInOrder) {
  AssembledApp assembled;
  RecordingSteps steps(assembled.home().home(), assembled.states());
  // Must hold before the lookups below, because find gives null for a type that was not registered
  // and they dereference its answer.
  ASSERT_TRUE(setup_app(assembled.application(), steps, assembled.services()));
  EXPECT_EQ(steps.log, (std::vector<std::string>{
                           "library root [0]",
                           "repair projects [0]",
                           "migrate edit states [0]",
                           "allow Vantorix [0]",
                           "cache folder [0]",
                           "create cache/window-previews [0]",
                           "allow cache/window-previews [0]",
                           "remove Vantorix/.window-previews [0]",
                           "remove cache/screenshots [1]",
                           "create Vantorix/Screenshots [1]",
                           "allow Vantorix/Screenshots [1]",
                           "data folder [1]",
                           "remove write leftovers in projects and data [1]",
                       }));
  // Compares order as well as content, so adding or moving a state object in the start-up means
  // changing kRegistrationOrder too. The order has a second effect: the registry destroys its
  // objects in reverse, so moving an entry also moves its teardown.
  EXPECT_EQ(assembled.states().registered_types(), kRegistrationOrder);
  // The registered paths must be built from what the steps returned: the cache folder "cache" plus
  // "window-previews", and the library root plus "Screenshots".
  EXPECT_EQ(assembled.states().find<recording::WindowPreviewsDir>()->path,
            assembled.home().home() / "cache" / "window-previews");
  EXPECT_EQ(assembled.states().find<screenshots::ScreenshotDir>()->path,
            assembled.home().home() / "Vantorix" / "Screenshots");
  EXPECT_EQ(assembled.states().find<library::Library>()->root(), assembled.home().home() / "Vantorix");
}

// The folder holds the user's own pictures as well, so the clean-up must pick files by name
// instead of emptying it.
TEST(SetupApp, RemovesWhatTextCapturesCutShortLeftInTheScreenshotFolder) {
  AssembledApp assembled;
  // Planting here means the Screenshots folder exists before the start-up gets to creating it,
  // which must not count as a failure.
  const fs::path folder = assembled.library_root() / "Screenshots";
  plant(folder / "text-capture-0f8fad5b-d9cb-469f-a165-70867728950e.png", "screen text");
  plant(folder / "Vantorix Screenshot.png", "kept");
  ASSERT_TRUE(assembled.setup());
  EXPECT_FALSE(fs::exists(folder / "text-capture-0f8fad5b-d9cb-469f-a165-70867728950e.png"));
  EXPECT_TRUE(fs::exists(folder / "Vantorix Screenshot.png"));
}

// Each name is planted in each folder, so a clean-up that skips one place or matches too widely
// shows up with the full path in the message.
TEST(SetupApp, RemovesWhatWritesCutShortLeftInTheLibrarysFoldersAndNothingElse) {
  AssembledApp assembled;
  const fs::path root = assembled.library_root();
  // The places lie at different depths: Screenshots and doc-exports directly under the root, the
  // sops one in a folder of its own below "sops".
  const std::vector<fs::path> folders = {root / "Screenshots", root / "sops" / "3d1f7a52-6c4e-4b8a-9f21-5e0c7b9d2a14",
                                         root / "doc-exports"};
  // A writer's temporary files, visible or hidden, then names that only look like one.
  const std::vector<std::string> leftovers = {".guide-markdown.zip.tmp-write-abcdefghijkl",
                                              "sop.json.tmp-write-0123456789ab"};
  // Each name misses the pattern in one way. The first is a finished file without the suffix, the
  // second has 3 characters after "tmp-write-" where the leftovers have 12, and the third has 12
  // but in capitals.
  const std::vector<std::string> kept = {"guide-markdown.zip", ".notes.tmp-write-abc", "notes.tmp-write-ABCDEFGHIJKL"};
  for (const fs::path& folder : folders) {
    for (const auto& name : leftovers) plant(folder / name, "cut short");
    for (const auto& name : kept) plant(folder / name, "kept");
  }
  ASSERT_TRUE(assembled.setup());
  for (const fs::path& folder : folders) {
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(folder / name)) << folder / name;
    // Reading the text instead of asking for existence also catches a kept file that was emptied
    // or rewritten.
    for (const auto& name : kept) EXPECT_EQ(read_file_text(folder / name), "kept") << folder / name;
  }
}

// Goes through the steps that can report an error. The numbers follow from the full log in the
// first test: "create Vantorix/Screenshots" is its tenth entry and runs with one object
// registered, so a failure there gives 10 and 1.
TEST(SetupApp, AFatalStepEndsTheStartUpAndRunsNothingAfterIt) {
  struct Case {
    std::string failing;
    // Includes the failing step itself, since it is logged before it fails.
    std::size_t steps_run;
    // What was registered before the failure stays registered; the start-up does not take it back.
    std::size_t states_registered;
  };
  const std::vector<Case> cases = {
      {"library root", 1, 0},
      {"allow Vantorix", 4, 0},
      {"cache folder", 5, 0},
      {"create cache/window-previews", 6, 0},
      {"allow cache/window-previews", 7, 0},
      {"create Vantorix/Screenshots", 10, 1},
      {"allow Vantorix/Screenshots", 11, 1},
      {"data folder", 12, 1},
  };
  for (const Case& c : cases) {
    // A fresh application per case, or the objects registered in one case would be counted in the
    // next.
    AssembledApp assembled;
    RecordingSteps steps(assembled.home().home(), assembled.states());
    steps.failing = c.failing;
    auto setup = setup_app(assembled.application(), steps, assembled.services());
    ASSERT_FALSE(setup) << c.failing;
    // The step's error must come through unchanged, with nothing put in front of it.
    EXPECT_EQ(setup.error().display(), "cannot " + c.failing);
    EXPECT_EQ(steps.log.size(), c.steps_run) << c.failing;
    // Cuts off the bracket before comparing: "allow Vantorix [0]" is cut to 14 characters. A
    // longer name with the same beginning would pass here, but the step count above tells the two
    // apart.
    EXPECT_EQ(steps.log.back().substr(0, c.failing.size()), c.failing);
    EXPECT_EQ(assembled.states().registered_types().size(), c.states_registered) << c.failing;
  }
}

// Keep n to one digit: it completes the last group of the id, 11 zeros plus n, to 12 characters.
library::Project planted(int n, std::string_view status) {
  library::Project project;
  project.schema = library::kProjectSchema;
  project.version = 1;
  project.id = "0f8fad5b-d9cb-469f-a165-00000000000" + std::to_string(n);
  project.title = "Project " + std::to_string(n);
  project.created_at = 1700000000000 + n;
  // A fixed time in the past, so a project the start-up rewrote with a new time can be told from
  // one whose time was kept.
  project.updated_at = 1700000000000 + n;
  project.mode = library::kModeScreen;
  project.status = status;
  // The same 4200 ms the fake media file reports for the recorded project, so its repair leaves
  // the duration as it was.
  project.duration_ms = 4200;
  return project;
}

// A project's folder is named after its id, so the id in project.json and the folder name agree
// for every project planted through put.
fs::path folder_of(AssembledApp& assembled, const library::Project& project) {
  return assembled.library_root() / (project.id + ".vantorix");
}

void put(AssembledApp& assembled, const library::Project& project) {
  plant(folder_of(assembled, project) / "project.json", library::serialize_project_pretty(project));
}

// Reads the project back from disk, so the tests compare what was really saved. A file that cannot
// be read is reported with ADD_FAILURE and gives a default project, because the ASSERT macros
// cannot be used in a function that returns a value.
library::Project stored(AssembledApp& assembled, const library::Project& project) {
  auto read = json::from_text<library::Project>(read_file_text(folder_of(assembled, project) / "project.json"));
  if (!read) {
    ADD_FAILURE() << project.id << ": " << read.error().display();
    return {};
  }
  return *std::move(read);
}

// One start-up meets all the cases together, so the test also shows that an unreadable project
// does not keep the others from being repaired.
TEST(SetupApp, RepairsAndUpdatesTheFixtureLibraryAndRewritesNothingElse) {
  AssembledApp assembled;
  library::Project importing = planted(1, library::kStatusImporting);
  // The project itself is ready and just its transcript is pending, so the repair must change the
  // transcript and leave the project's status alone.
  library::Project transcribing = planted(2, library::kStatusReady);
  transcribing.transcript =
      library::TranscriptState{std::string(library::kTranscriptPending), "whisper-base", "en", {}, 3, 9, {}};
  // This and the next project start with the same status; what lies in their folders decides that
  // one ends as ready and the other as failed.
  library::Project recorded = planted(3, library::kStatusRecording);
  library::Project lost = planted(4, library::kStatusRecording);
  library::Project old_edit = planted(5, library::kStatusReady);
  // An edit state with nothing but text overlays, which the migration has to bring to the current
  // form.
  old_edit.edit_state = json::parse(R"({"textOverlays":[{"id":"t"}]})").value();
  for (const auto* project : {&importing, &transcribing, &recorded, &lost, &old_edit}) put(assembled, *project);
  // The file needs content and, from the fake set up below, a duration and a video track, for the
  // recording to be accepted. The cast to the fake throws if the application was assembled with
  // something else.
  plant(folder_of(assembled, recorded) / "screen.mp4", "frames");
  // A file that plays with the length the project had.
  dynamic_cast<platform::fake::FakeMediaFiles&>(*assembled.services().media_files)
      .set_facts(folder_of(assembled, recorded) / "screen.mp4",
                 {.duration = std::chrono::milliseconds(4200), .has_video = true, .width = 0, .height = 0});
  // The file is there but empty and no facts are set for it, so its presence alone must not make
  // the project ready.
  plant(folder_of(assembled, lost) / "screen.mp4", "");
  // The JSON stops in the middle of an object and cannot be parsed. Its text is compared at the
  // end, because the start-up must leave such a file as it found it.
  const fs::path broken = assembled.library_root() / "0f8fad5b-d9cb-469f-a165-000000000006.vantorix" / "project.json";
  plant(broken, "{\"schema\": \"vantorix.desktop.project\", ");
  // Settings files as a damaged or older build left them; the start-up only reads them.
  const std::vector<std::pair<std::string, std::string>> settings = {
      {"capture-prefs.json", R"({"storage":{"vantorix-self-timer":"3"},"storage":{}})"},
      {"keystrokes.json", R"({"capture":"everything"})"},
      {"settings.json", "[1, 2"},
  };
  for (const auto& [name, text] : settings) plant(assembled.data_folder() / name, text);
  // A file in each of the two outdated folders makes them non-empty, so removing them has to
  // include their content.
  plant(assembled.library_root() / ".window-previews" / "window-1-2.png", "png");
  plant(assembled.cache_folder() / "screenshots" / "old.png", "png");

  // Taken before the start-up, so the time written by a repair cannot be earlier than this.
  const std::uint64_t started = common::now_unix_ms();
  ASSERT_TRUE(assembled.setup());

  // The exact time of a repair cannot be known, so it is checked against `started` and then copied
  // into the expected project. Comparing the whole projects afterwards shows that the repair
  // changed nothing beyond the fields set by the caller.
  auto expect_repaired = [&](library::Project expected, const library::Project& before) {
    const library::Project after = stored(assembled, before);
    EXPECT_GE(after.updated_at, started) << before.id;
    expected.updated_at = after.updated_at;
    EXPECT_EQ(after, expected) << before.id;
  };
  // Each expectation starts as a copy of the planted project, with just the fields the repair
  // should change set on it.
  library::Project expected = importing;
  expected.status = library::kStatusFailed;
  expected.failure = "Vantorix closed before this import finished. Import the video again.";
  expect_repaired(expected, importing);
  expected = transcribing;
  expected.transcript->status = library::kTranscriptError;
  expected.transcript->error = "Vantorix closed before transcription finished.";
  expect_repaired(expected, transcribing);
  expected = recorded;
  expected.status = library::kStatusReady;
  // The repair also enters the found file, by its name within the project folder; the planted
  // project had none.
  expected.files.screen = "screen.mp4";
  expect_repaired(expected, recorded);
  expected = lost;
  expected.status = library::kStatusFailed;
  expected.failure = "The app closed before this recording was saved.";
  expect_repaired(expected, lost);

  // Not passed to expect_repaired, since that demands a new time and this rewrite must keep the
  // old one.
  const library::Project migrated = stored(assembled, old_edit);
  EXPECT_EQ(migrated.updated_at, old_edit.updated_at) << "the edit-state rewrite keeps the time";
  // Stops here if the edit state was lost, because the next line dereferences it.
  ASSERT_TRUE(migrated.edit_state);
  EXPECT_TRUE(library::is_current_edit_state(*migrated.edit_state));
  EXPECT_EQ(read_file_text(broken), "{\"schema\": \"vantorix.desktop.project\", ");
  for (const auto& [name, text] : settings) EXPECT_EQ(read_file_text(assembled.data_folder() / name), text) << name;

  EXPECT_FALSE(fs::exists(assembled.library_root() / ".window-previews"));
  EXPECT_FALSE(fs::exists(assembled.cache_folder() / "screenshots"));
  for (const fs::path& folder : {assembled.library_root(), assembled.cache_folder() / "window-previews",
                                 assembled.library_root() / "Screenshots"}) {
    // Has to come before plant, which would create a missing folder and so hide the failure.
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    plant(folder / "probe.txt", "x");
    EXPECT_TRUE(assembled.opened_folders().resolve(folder / "probe.txt")) << folder << " is opened to the web views";
  }
  // The file is really there, so a refusal cannot be put down to a missing file: the data folder
  // must not be opened to the web views.
  plant(assembled.data_folder() / "probe.txt", "x");
  EXPECT_FALSE(assembled.opened_folders().resolve(assembled.data_folder() / "probe.txt"));
}

// Starts with nothing planted, so whatever is found afterwards was made by the start-up or by the
// one command called.
TEST(SetupApp, AFirstStartCreatesTheFoldersAndNothingElse) {
  AssembledApp assembled;
  ASSERT_TRUE(assembled.setup());
  EXPECT_EQ(assembled.call("list_projects", "{}"), "[]");
  // is_empty throws for a missing folder, so this also shows that the folder was created.
  EXPECT_TRUE(fs::is_empty(assembled.cache_folder() / "window-previews"));
  std::vector<fs::path> in_root;
  for (const auto& entry : fs::directory_iterator(assembled.library_root())) in_root.push_back(entry.path());
  // With one entry expected, the unspecified order of the directory iterator does not matter.
  EXPECT_EQ(in_root, std::vector<fs::path>{assembled.library_root() / "Screenshots"});
  EXPECT_FALSE(fs::exists(assembled.data_folder())) << "the data folder is created by the first save";
}

// Uses the real steps to show what the "library root" row above shows with recorded ones: the
// first step fails and no state is registered.
TEST(SetupApp, ALibraryRootThatCannotBeCreatedEndsTheStartUp) {
  AssembledApp assembled;
  // Puts a regular file at the root's own path, so no folder can be created there.
  plant(assembled.library_root(), "a file where the library belongs");
  auto setup = assembled.setup();
  ASSERT_FALSE(setup);
  EXPECT_TRUE(setup.error().display().starts_with("File error: ")) << setup.error().display();
  EXPECT_TRUE(assembled.states().registered_types().empty());
}

}  // namespace
}  // namespace vantorix::app
