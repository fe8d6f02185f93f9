/*
 * Runs the repair of projects that were still importing, recording or transcribing when the
 * process ended, and reads the results back from disk. Each test plants records and files, tells
 * the fake media files what a given path contains, calls recover_interrupted_projects once, and
 * then compares. A path without facts counts as something that does not play. Facts must therefore
 * be set before the call, and under the name the file has at that moment.
 */
#include "library/project/project_recovery.h"

#include "library/library_fixture.h"
#include "library/project/project_store.h"
#include "platform/fake/fake_media_files.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <string>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using platform::fake::FakeMediaFiles;
using test::LibraryFixture;
using test::test_id;
using namespace std::chrono_literals;

TEST(ProjectRecovery, RepairsWhatTheLastRunLeftUnfinished) {
  LibraryFixture fixture;
  // The planted length of 4200 and width of 1920 differ from the facts set below, so a repaired
  // record shows whether it took its values from the file.
  auto planted = [&](int n, std::string_view status, std::optional<std::string> transcript = std::nullopt) {
    Project project = test::minimal_project(test_id(n));
    project.status = status;
    project.duration_ms = 4200;
    project.width = 1920;
    if (transcript) project.transcript = TranscriptState{*transcript, "whisper-base", "en", {}, 3, 9, {}};
    return fixture.put_project(project);
  };
  planted(1, kStatusImporting);
  FakeMediaFiles media;
  planted(2, kStatusRecording);
  test_support::write_file_text(fixture.folder_of(test_id(2)) / "screen.mp4", "frames");
  media.set_facts(fixture.folder_of(test_id(2)) / "screen.mp4",
                  {.duration = 3.5s, .has_video = true, .width = 1280, .height = 800, .is_fragmented = false});
  // Project 3 has an empty screen file and project 4 has none. Both must end as failed recordings.
  planted(3, kStatusRecording);
  test_support::write_file_text(fixture.folder_of(test_id(3)) / "screen.mp4", "");
  planted(4, kStatusRecording);
  // The project itself is ready here and only its transcript is unfinished, so the repair must
  // change the transcript and leave the status alone.
  const Project pending = planted(5, kStatusReady, "pending");
  const Project done = planted(6, kStatusReady, "done");
  // Both the import and the transcript are unfinished, and one run has to settle the two together.
  planted(7, kStatusImporting, "pending");
  fixture.put_project_json(test_id(8), "{damaged");

  recover_interrupted_projects(fixture.library(), media);
  const auto read = [&](int n) { return *read_project_file(fixture.library(), test_id(n)); };

  EXPECT_EQ(read(1).status, kStatusFailed);
  EXPECT_EQ(read(1).failure, "Vantorix closed before this import finished. Import the video again.");
  EXPECT_EQ(read(2).status, kStatusReady);
  EXPECT_EQ(read(2).files.screen, "screen.mp4");
  // The file's own length and size are what the project shows.
  EXPECT_EQ(read(2).duration_ms, 3500u);
  EXPECT_EQ(read(2).width, 1280u);
  EXPECT_EQ(read(2).height, 800u);
  EXPECT_FALSE(read(2).failure);
  for (const int n : {3, 4}) {
    EXPECT_EQ(read(n).status, kStatusFailed) << n;
    EXPECT_EQ(read(n).failure, "The app closed before this recording was saved.") << n;
    EXPECT_FALSE(read(n).files.screen) << n;
  }
  Project repaired = read(5);
  EXPECT_EQ(repaired.status, kStatusReady);
  // Only the status and the error change. The engine, the language, the word count of 3 and the
  // time 9 must stay as planted.
  TranscriptState expected = *pending.transcript;
  expected.status = kTranscriptError;
  expected.error = "Vantorix closed before transcription finished.";
  EXPECT_EQ(repaired.transcript, expected);
  // The whole record is compared, including updated_at, which a save would move. A finished
  // project must not be saved again.
  EXPECT_EQ(read(6), done);
  EXPECT_EQ(read(7).status, kStatusFailed);
  EXPECT_EQ(read(7).transcript->status, kTranscriptError);
  // A record that cannot be read is left byte for byte as it was, and it does not stop the repair
  // of the others.
  EXPECT_EQ(fixture.project_json(test_id(8)), "{damaged");
}

// A recording cut off by the end of the process is ready only when its file plays with a length.
TEST(ProjectRecovery, AnInterruptedRecordingIsReadyOnlyWhenItsFilePlays) {
  struct Row {
    const char* name;
    // No value means that the fake knows nothing about the file, as for one that is not media.
    std::optional<platform::MediaFacts> facts;
    bool fails_to_copy = false;
    bool is_ready = false;
  };
  const platform::MediaFacts fragmented{.duration = 4.2s, .has_video = true, .width = 640, .height = 360,
                                        .is_fragmented = true};
  // The next three variants each change one field of a playable file, so a failed row points at
  // the one condition it breaks.
  platform::MediaFacts no_length = fragmented;
  no_length.duration = 0s;
  platform::MediaFacts sound_only = fragmented;
  sound_only.has_video = false;
  platform::MediaFacts endless = fragmented;
  // Infinity passes a check for a length above zero, yet C++ does not define its conversion to a
  // whole number of milliseconds.
  endless.duration = std::chrono::duration<double>(INFINITY);
  const Row rows[] = {
      {"fragmented, copied into an ordinary file", fragmented, false, true},
      {"fragmented, the copy fails", fragmented, true, false},
      {"no length", no_length, false, false},
      {"no video", sound_only, false, false},
      {"an endless length", endless, false, false},
      {"not media at all", std::nullopt, false, false},
  };
  for (const Row& row : rows) {
    // A new fixture and a new fake for each row keep the count of copies and the planned failure
    // from carrying over.
    LibraryFixture fixture;
    FakeMediaFiles media;
    Project project = test::minimal_project(test_id(1));
    project.status = kStatusRecording;
    fixture.put_project(project);
    const fs::path screen = fixture.folder_of(test_id(1)) / "screen.mp4";
    test_support::write_file_text(screen, "fragments");
    if (row.facts) media.set_facts(screen, *row.facts);
    if (row.fails_to_copy) media.fail_next_remux("disk full");

    recover_interrupted_projects(fixture.library(), media);
    const Project repaired = *read_project_file(fixture.library(), test_id(1));
    EXPECT_EQ(repaired.status, row.is_ready ? kStatusReady : kStatusFailed) << row.name;
    if (row.is_ready) {
      EXPECT_EQ(repaired.duration_ms, 4200u) << row.name;
      EXPECT_EQ(repaired.width, 640u) << row.name;
    } else {
      EXPECT_EQ(repaired.failure, "The app closed before this recording was saved.") << row.name;
    }
    // The file itself is never thrown away.
    EXPECT_TRUE(fs::exists(screen)) << row.name;
    // A copy is asked for whenever the facts say fragmented, even in the rows that then fail for
    // their length or missing video. Only the row without facts asks for none.
    const bool asked_to_copy = row.facts && row.facts->is_fragmented;
    EXPECT_EQ(media.remuxes().size(), asked_to_copy ? 1u : 0u) << row.name;
    if (asked_to_copy) {
      // The copy's destination is the recording's own path, so the project goes on using the same
      // file name.
      EXPECT_EQ(media.remuxes()[0].destination, screen) << row.name;
    }
  }
}

TEST(ProjectRecovery, TheCameraLayerOfAnInterruptedRecordingIsKeptWhenItPlays) {
  LibraryFixture fixture;
  FakeMediaFiles media;
  const platform::MediaFacts playable{.duration = 2s, .has_video = true, .width = 320, .height = 240};
  for (const int n : {1, 2, 3}) {
    Project project = test::minimal_project(test_id(n));
    project.status = kStatusRecording;
    project.mode = kModeScreenCamera;
    fixture.put_project(project);
    test_support::write_file_text(fixture.folder_of(test_id(n)) / "screen.mp4", "frames");
    // The screen recording plays in all three projects, so what differs afterwards comes from the
    // camera file alone.
    media.set_facts(fixture.folder_of(test_id(n)) / "screen.mp4", playable);
  }
  const fs::path good_part = fixture.folder_of(test_id(1)) / "camera.webm.part";
  test_support::write_file_text(good_part, "camera");
  // The facts belong to the ".part" path because the file is examined before it gets its final
  // name.
  media.set_facts(good_part, playable);
  const fs::path bad_part = fixture.folder_of(test_id(2)) / "camera.mp4.part";
  // No facts are set for this file, so it does not play.
  test_support::write_file_text(bad_part, "garbage");

  recover_interrupted_projects(fixture.library(), media);
  const auto read = [&](int n) { return *read_project_file(fixture.library(), test_id(n)); };

  // The final name is the partial one without ".part", and the file's content moves along with it.
  EXPECT_EQ(read(1).files.camera, "camera.webm");
  EXPECT_EQ(read(1).mode, kModeScreenCamera);
  EXPECT_EQ(test_support::read_file_text(fixture.folder_of(test_id(1)) / "camera.webm"), "camera");
  EXPECT_FALSE(fs::exists(good_part));

  EXPECT_EQ(read(2).status, kStatusReady);
  // Losing the camera does not fail the project: it stays ready, changes to screen mode and says
  // why in camera_error.
  EXPECT_FALSE(read(2).files.camera);
  EXPECT_EQ(read(2).mode, kModeScreen);
  EXPECT_EQ(read(2).camera_error, "The app closed before the camera recording was saved.");
  EXPECT_TRUE(fs::exists(bad_part));  // kept, though it is no longer the project's
  EXPECT_FALSE(fs::exists(fixture.folder_of(test_id(2)) / "camera.mp4"));

  // No partial file: nothing about the camera changes.
  EXPECT_EQ(read(3).mode, kModeScreenCamera);
  EXPECT_FALSE(read(3).camera_error);
}

// Recovery reports no error here, and it must not create the missing library folder as a side
// effect.
TEST(ProjectRecovery, AnUnlistableLibraryIsLeftAlone) {
  LibraryFixture fixture;
  FakeMediaFiles media;
  fs::remove_all(fixture.root());
  recover_interrupted_projects(fixture.library(), media);
  EXPECT_FALSE(fs::exists(fixture.root()));
}

}  // namespace
}  // namespace vantorix::library
