/*
 * Tests how a stopped screen recording becomes a finished MP4 in its project's exports folder. Two
 * helpers are checked by tables: one turns pauses into the ranges to keep, the other turns a title
 * into a file name stem. The fixture then builds a project on disk, with a text file in place of
 * the video and a fake media service that is told the video's facts. Finishing finds the project
 * by its id, copies the file or remuxes the kept ranges, and records the result in the project as
 * published; the refusals check that a failure publishes nothing.
 */
#include "recording/quick_recording.h"

#include "library/project/project_store.h"
#include "platform/fake/fake_media_files.h"
#include "platform/fake/fake_trash.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vantorix::recording {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(QuickRecording, KeptRanges) {
  struct Row {
    std::uint64_t duration_ms;
    std::vector<library::PauseRange> pauses;
    std::vector<KeptRange> kept;
  };
  // Pauses act as if sorted, merged and clipped to the duration, and what lies between them is
  // kept. In 10000 ms, 1000–3000 and 2000–4000 unite to 1000–4000, which leaves 0–1000 and
  // 4000–10000 in either input order. Touching pauses leave no empty range between them, a pause
  // past the end is ignored, and one of zero length does not split the recording. The 30 ms left
  // after 0–9970 is dropped, so the result can be empty.
  const Row rows[] = {
      {10000, {}, {{0, 10000}}},
      {10000, {{1000, 3000}, {2000, 4000}}, {{0, 1000}, {4000, 10000}}},
      {10000, {{2000, 4000}, {1000, 3000}}, {{0, 1000}, {4000, 10000}}},
      {10000, {{1000, 2000}, {2000, 3000}}, {{0, 1000}, {3000, 10000}}},
      {10000, {{12000, 15000}}, {{0, 10000}}},
      {10000, {{9000, 15000}}, {{0, 9000}}},
      {10000, {{0, 9970}}, {}},
      {10000, {{1000, 1030}, {1060, 2000}}, {{0, 1000}, {2000, 10000}}},  // the 30 ms sliver goes
      {10000, {{5000, 5000}}, {{0, 10000}}},
      {0, {}, {}},
  };
  for (const Row& row : rows) EXPECT_EQ(kept_ranges(row.duration_ms, row.pauses), row.kept) << row.duration_ms;
}

TEST(QuickRecording, FileStems) {
  // A run of other characters becomes one hyphen, a run of dots becomes one dot, and separators at
  // the ends are trimmed. Non-ASCII letters count as other characters, so "Ünïcödé name" leaves n,
  // c, d and name. A title with nothing left gets the fallback name. The stem is cut to 120
  // characters and trimmed after the cut: in the last row the cut leaves 119 x and a hyphen, and
  // the hyphen then goes.
  const std::pair<std::string, std::string> rows[] = {
      {"  My Demo: Take 2!  ", "My-Demo-Take-2"},
      {"Part 1...2", "Part-1.2"},
      {"日本語のタイトル", "Vantorix-Recording"},
      {"-.-.-", "Vantorix-Recording"},
      {"", "Vantorix-Recording"},
      {"!!!", "Vantorix-Recording"},
      {"a_b.c", "a_b.c"},
      {"Ünïcödé name", "n-c-d-name"},
      {std::string(200, 'x'), std::string(120, 'x')},
      {std::string(119, 'x') + "-.y", std::string(119, 'x')},
  };
  for (const auto& [title, stem] : rows) EXPECT_EQ(quick_file_stem(title), stem) << title;
}

class FinishQuickRecordingTest : public ::testing::Test {
 protected:
  // The members are constructed before this body runs, so library_ exists before its folders do;
  // they are made here, ahead of the first library call in a test.
  FinishQuickRecordingTest() {
    fs::create_directories(folder_.path() / "Vantorix");
    fs::create_directories(folder_.path() / "trash");
  }

  // A stopped recording of `duration_ms` with the pauses; its id.
  std::string recorded(std::uint64_t duration_ms, std::vector<library::PauseRange> pauses) {
    auto project = library::create_project(library_, library::kModeScreen, "Demo", library::kStatusReady);
    EXPECT_TRUE(project.has_value());
    const fs::path dir = *library::project_dir_for_id(library_, project->id);
    test_support::write_file_text(dir / "screen.mp4", "the recording");
    // The file holds plain text, so the fake is told the video's facts by path. Dividing by 1000.0
    // keeps the fractions of a second that integer division would lose.
    media_.set_facts(dir / "screen.mp4", {.duration = std::chrono::duration<double>(duration_ms / 1000.0),
                                          .has_video = true, .width = 640, .height = 480});
    EXPECT_TRUE(library::change_project(library_, project->id, [&](library::Project& p, const fs::path&) {
      p.files.screen = "screen.mp4";
      p.duration_ms = duration_ms;
      p.paused_ranges = pauses;
      // A value other than zero, so the test can see it copied into the published record.
      p.edit_revision = 4;
      return common::Result<void>();
    }));
    return project->id;
  }

  // Must stay declared before library_, whose initializer takes both of its paths from it.
  test_support::TemporaryFolder folder_;
  library::Library library_{folder_.path() / "Vantorix",
                            std::make_shared<platform::fake::FakeTrash>(folder_.path() / "trash")};
  platform::fake::FakeMediaFiles media_;
};

TEST_F(FinishQuickRecordingTest, PausesAreCutOutAndTheFileIsPublished) {
  const std::string id = recorded(10000, {{1000, 3000}, {2000, 4000}});
  auto finished = finish_quick_recording(library_, media_, id, "  My Demo: Take 2!  ");
  ASSERT_TRUE(finished.has_value()) << finished.error().display();
  const fs::path dir = *library::project_dir_for_id(library_, id);
  EXPECT_EQ(finished->file_name, "My-Demo-Take-2.mp4");
  EXPECT_EQ(fs::path(finished->path), dir / "exports" / "My-Demo-Take-2.mp4");
  // 1000 ms before the merged pause plus 6000 ms after it.
  EXPECT_EQ(finished->duration_ms, 7000u);
  EXPECT_EQ(finished->size_bytes, fs::file_size(dir / "exports" / "My-Demo-Take-2.mp4"));
  ASSERT_EQ(media_.remuxes().size(), 1u);
  EXPECT_EQ(media_.remuxes()[0].kept, (std::vector<platform::MediaRange>{{0ms, 1000ms}, {4000ms, 10000ms}}));

  const library::Project saved = *library::read_project_file(library_, id);
  ASSERT_TRUE(saved.published);
  EXPECT_EQ(saved.published->file, "exports/My-Demo-Take-2.mp4");
  EXPECT_EQ(saved.published->mime_type, "video/mp4");
  EXPECT_EQ(saved.published->edit_revision, 4u);
  EXPECT_EQ(saved.published->duration_ms, 7000u);
  ASSERT_TRUE(saved.published->audio_ranges);
  ASSERT_EQ(saved.published->audio_ranges->size(), 2u);
  // Audio ranges are in the time of the source recording: the second one starts at 4000 there,
  // though at 1000 in the shortened file.
  EXPECT_EQ((*saved.published->audio_ranges)[1].start_ms, 4000.0);
  EXPECT_EQ(saved.publish_status, "ready");
  EXPECT_EQ(test_support::read_file_text(dir / "screen.mp4"), "the recording");
}

TEST_F(FinishQuickRecordingTest, AnUnpausedRecordingIsCopiedAsItIs) {
  const std::string id = recorded(5000, {});
  auto finished = finish_quick_recording(library_, media_, id, "Demo");
  ASSERT_TRUE(finished.has_value()) << finished.error().display();
  // With no pause there is nothing to cut, so the file is copied byte for byte and the remux is
  // skipped.
  EXPECT_TRUE(media_.remuxes().empty());
  EXPECT_EQ(test_support::read_file_text(finished->path), "the recording");
  // The fake knows no length of the copy: the kept length stands in.
  EXPECT_EQ(finished->duration_ms, 5000u);
}

TEST_F(FinishQuickRecordingTest, Refusals) {
  // The 30 ms after the pause is too short to keep, so no range is left to export.
  const std::string all_paused = recorded(10000, {{0, 9970}});
  EXPECT_EQ(finish_quick_recording(library_, media_, all_paused, "Demo").error().display(),
            "Nothing was recorded outside the pauses");
  // The pause is needed to reach the remux; a recording without one would be copied and the
  // failure set below would not show.
  const std::string failing = recorded(10000, {{1000, 2000}});
  media_.fail_next_remux("no key frame");
  EXPECT_EQ(finish_quick_recording(library_, media_, failing, "Demo").error().display(),
            "Could not save the MP4: no key frame");
  EXPECT_FALSE(library::read_project_file(library_, failing)->published);
  EXPECT_EQ(finish_quick_recording(library_, media_, "not-an-id", "Demo").error().display(), "Unknown project");
  // Made without recorded(), so no screen file is named or written for this project.
  auto without_video = library::create_project(library_, library::kModeScreen, "Demo", library::kStatusReady);
  EXPECT_EQ(finish_quick_recording(library_, media_, without_video->id, "Demo").error().display(),
            "The recording has no video");
}

TEST_F(FinishQuickRecordingTest, AVideoNamedOutsideTheProjectIsNeverExported) {
  const fs::path outside = folder_.path() / "outside.mp4";
  test_support::write_file_text(outside, "someone else's video");
  const std::string id = recorded(5000, {});
  const fs::path dir = *library::project_dir_for_id(library_, id);
  // The link's name lies inside the project but its target does not, so a check of the name alone
  // would let it through; the path has to be resolved.
  fs::create_symlink(outside, dir / "link.mp4");
  // An absolute path, a climb by "..", the link, the bare parent folder, and a climb that starts
  // in an exports folder not yet made.
  for (const std::string& name : {outside.string(), std::string("../../outside.mp4"), std::string("link.mp4"),
                                  std::string(".."), std::string("exports/../../../outside.mp4")}) {
    ASSERT_TRUE(library::change_project(library_, id, [&](library::Project& p, const fs::path&) {
      p.files.screen = name;
      return common::Result<void>();
    }));
    auto finished = finish_quick_recording(library_, media_, id, "Demo");
    ASSERT_FALSE(finished) << name;
    EXPECT_EQ(finished.error().display(), "The project names a file outside its folder") << name;
    // The refusal comes before any output is prepared. This project has had no successful export,
    // so an exports folder here could come from the refused call alone.
    EXPECT_FALSE(fs::exists(dir / "exports")) << name;
    EXPECT_FALSE(library::read_project_file(library_, id)->published) << name;
  }
  EXPECT_TRUE(media_.remuxes().empty());
  EXPECT_EQ(test_support::read_file_text(outside), "someone else's video");
}

}  // namespace
}  // namespace vantorix::recording
