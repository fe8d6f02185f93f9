#include "library/edit/agent_edit.h"
#include "library/edit/caption_track.h"
#include "library/edit/edit_saving.h"

#include "library/edit_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vantorix::library::test {
namespace {

using EditConcurrency = EditFixture;

// Editor saves, overwrites (which write the history), agent edits and caption saves of one
// project, all at once: every save that answered success is in the revision count, every
// history write is in the history, and no file is left half-written.
TEST_F(EditConcurrency, RacingWritersOfOneProjectLoseNothing) {
  const std::string id = test_id(7);
  put_edited_project(id, 0);
  constexpr int kRounds = 12;
  std::atomic<int> saves = 0;
  std::atomic<int> snapshots = 0;
  {
    std::vector<std::jthread> writers;
    writers.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        if (save_project_edits(library(), id, track_state(i), {}, std::nullopt, std::nullopt)) ++saves;
      }
    });
    writers.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        // Always stale: each one replaces what is there and keeps it in the history.
        if (save_project_edits(library(), id, track_state(100 + i), {}, 1000000, true)) {
          ++saves;
          ++snapshots;
        }
      }
    });
    writers.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        for (;;) {  // an agent reads, edits and retries when someone saved in between
          const std::uint64_t seen = stored(id).edit_revision;
          auto edit = save_agent_edit(library(), id, seen, track_state(200 + i), {}, "agent", std::nullopt,
                                      [](const ProjectEdited&) {});
          if (edit) {
            ++saves;
            ++snapshots;
            break;
          }
          ASSERT_NE(edit.error().display().find("changed since you read it"), std::string::npos)
              << edit.error().display();
        }
      }
    });
    writers.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) EXPECT_TRUE(save_caption_track(library(), id, parsed(R"({"cues":[]})")));
    });
  }
  EXPECT_EQ(saves.load(), 3 * kRounds);
  EXPECT_EQ(stored(id).edit_revision, static_cast<std::uint64_t>(3 * kRounds));
  EXPECT_EQ(history(id).size(), static_cast<std::size_t>(snapshots.load()));
  for (const auto& entry : fs::directory_iterator(folder_of(id))) {
    EXPECT_EQ(entry.path().filename().string().find("tmp"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace vantorix::library::test
