#include "library/project/project_recovery.h"

#include "library/library_fixture.h"
#include "library/project/project_store.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using test::LibraryFixture;
using test::test_id;

TEST(ProjectRecovery, RepairsWhatTheLastRunLeftUnfinished) {
  LibraryFixture fixture;
  auto planted = [&](int n, std::string_view status, std::optional<std::string> transcript = std::nullopt) {
    Project project = test::minimal_project(test_id(n));
    project.status = status;
    project.duration_ms = 4200;
    project.width = 1920;
    if (transcript) project.transcript = TranscriptState{*transcript, "whisper-base", "en", {}, 3, 9, {}};
    return fixture.put_project(project);
  };
  planted(1, kStatusImporting);
  planted(2, kStatusRecording);
  test_support::write_file_text(fixture.folder_of(test_id(2)) / "screen.mp4", "frames");
  planted(3, kStatusRecording);
  test_support::write_file_text(fixture.folder_of(test_id(3)) / "screen.mp4", "");
  planted(4, kStatusRecording);
  const Project pending = planted(5, kStatusReady, "pending");
  const Project done = planted(6, kStatusReady, "done");
  planted(7, kStatusImporting, "pending");
  fixture.put_project_json(test_id(8), "{damaged");

  recover_interrupted_projects(fixture.library());
  const auto read = [&](int n) { return *read_project_file(fixture.library(), test_id(n)); };

  EXPECT_EQ(read(1).status, kStatusFailed);
  EXPECT_EQ(read(1).failure, "Vantorix closed before this import finished. Import the video again.");
  EXPECT_EQ(read(2).status, kStatusReady);
  EXPECT_EQ(read(2).files.screen, "screen.mp4");
  EXPECT_EQ(read(2).duration_ms, 4200u);
  EXPECT_EQ(read(2).width, 1920u);
  EXPECT_FALSE(read(2).failure);
  for (const int n : {3, 4}) {
    EXPECT_EQ(read(n).status, kStatusFailed) << n;
    EXPECT_EQ(read(n).failure, "The app closed before this recording was saved.") << n;
    EXPECT_FALSE(read(n).files.screen) << n;
  }
  Project repaired = read(5);
  EXPECT_EQ(repaired.status, kStatusReady);
  TranscriptState expected = *pending.transcript;
  expected.status = kTranscriptError;
  expected.error = "Vantorix closed before transcription finished.";
  EXPECT_EQ(repaired.transcript, expected);
  EXPECT_EQ(read(6), done);
  EXPECT_EQ(read(7).status, kStatusFailed);
  EXPECT_EQ(read(7).transcript->status, kTranscriptError);
  EXPECT_EQ(fixture.project_json(test_id(8)), "{damaged");
}

TEST(ProjectRecovery, AnUnlistableLibraryIsLeftAlone) {
  LibraryFixture fixture;
  fs::remove_all(fixture.root());
  recover_interrupted_projects(fixture.library());
  EXPECT_FALSE(fs::exists(fixture.root()));
}

}  // namespace
}  // namespace vantorix::library
