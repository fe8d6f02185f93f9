#include "screenshots/stack/capture_stack.h"

#include "library/library_fixture.h"
#include "screenshots/stack/stack_commands.h"
#include "screenshots/stack/stack_placement.h"
#include "screenshots/stack/stack_push.h"
#include "settings/capture.h"
#include "settings/stack_state.h"
#include "support/file_text.h"
#include "support/stack_desktop_stand_in.h"
#include "support/temporary_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

namespace vantorix::screenshots {
namespace {

namespace fs = std::filesystem;
using settings::Capture;
using settings::CaptureKind;
using settings::StackCorner;
using test_support::frame_text;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// The log with each view shortened to its word, so orders read at a glance.
std::vector<std::string> acts(std::vector<std::string> log) {
  // The text after the word is the content of the view; the trailing space in the prefix keeps
  // other entries whole, so their frames are still compared.
  for (auto& line : log) {
    if (line.starts_with("view ")) line = "view";
  }
  return log;
}

// Writes the cards in stack order, oldest first, with a star after a pinned one: a pinned "a"
// followed by an unpinned "b" gives {"a*", "b"}.
std::vector<std::string> ids_of(const std::vector<settings::StackCard>& cards) {
  std::vector<std::string> ids;
  for (const auto& card : cards) ids.push_back(card.capture.id + (card.pinned ? "*" : ""));
  return ids;
}

// The desktop's log is emptied by each take_log(), so a test takes it once after its set-up and
// then compares just what the next commands did.
class CaptureStackTest : public ::testing::Test {
 protected:
  CaptureStackTest() : stack(CaptureStack::load(data())) {}

  // The tests that put a file here before any push create the folder themselves first.
  fs::path data() { return fixture.home().data_home() / "com.vantorix.desktop"; }

  // A video capture of the library whose file exists.
  Capture capture(std::string id, std::optional<std::uint32_t> display = std::nullopt) {
    // The path is built before the id is moved into the capture, and the title is copied from the
    // capture afterwards, because the parameter no longer holds the id by then.
    const fs::path file = fixture.root() / (id + ".mp4");
    test_support::write_file_text(file, "mp4");
    Capture c;
    c.id = std::move(id);
    c.kind = CaptureKind::Video;
    c.path = file.string();
    c.title = c.id;
    c.created_at = 1;
    c.display_id = display;
    return c;
  }

  // A failed ASSERT leaves this helper but not the test that called it, so the test is marked as
  // failed and still runs on to its next line.
  void push(Capture c) { ASSERT_TRUE(push_capture_card(stack, desktop, std::move(c))); }

  // Copies the fields and lets the lock go at the end of the statement, so a test can keep the
  // result while it runs further commands. A copy does not follow later changes; call again after
  // each command.
  StackFields fields() { return *stack.guarded().lock(); }

  // The stack is loaded from data(), which asks this fixture for its home, so the fixture has to
  // stay declared before the stack: members are built in the order of declaration.
  library::test::LibraryFixture fixture;
  test_support::StackDesktopStandIn desktop;
  CaptureStack stack;
};

// The save leaves no entry in the desktop's log, so the stored file is read to see it. That a save
// does not depend on the window is shown by the test of a failed window.
TEST_F(CaptureStackTest, FirstPushSavesTheCaptureThenShowsTheWindowThenTellsTheWindows) {
  push(capture("a", 1));
  EXPECT_THAT(acts(desktop.take_log()),
              ElementsAre("create 1172 616 256 200", "place 1172 616 256 200", "front", "view", "recent"));
  const auto stored = settings::load_recent_captures(data());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].id, "a");

  // The new x fits a 1920 wide display that starts at 1440: 1440 + 1920 - 256 - 12 = 3092. No
  // "create" appears, since the window from the first push is reused.
  push(capture("b", 2));  // the next capture's display takes the stack along; the window stays
  EXPECT_THAT(acts(desktop.take_log()), ElementsAre("place 3092 796 256 200", "front", "view", "recent"));
}

// A fifth card pushes one out: the oldest without a pin, or the oldest of the four when each is
// pinned. The new card is not the one to go, even though it is unpinned itself. With a and b
// pinned, c leaves.
TEST_F(CaptureStackTest, TheStackKeepsFourCardsAndLetsTheOldestUnpinnedOneGo) {
  struct Case {
    std::vector<bool> pins;  // of the four cards a, b, c, d before the push of e
    std::vector<std::string> after;
  };
  const std::vector<Case> cases = {
      {{false, false, false, false}, {"b", "c", "d", "e"}},
      {{true, true, false, false}, {"a*", "b*", "d", "e"}},
      {{true, true, true, true}, {"b*", "c*", "d*", "e"}},
      {{false, true, true, true}, {"b*", "c*", "d*", "e"}},
  };
  for (const auto& c : cases) {
    // Each case loads its own stack, which starts without cards whatever the earlier cases left in
    // the data folder.
    CaptureStack fresh = CaptureStack::load(data());
    const std::vector<std::string> ids = {"a", "b", "c", "d"};
    for (std::size_t i = 0; i < ids.size(); ++i) {
      ASSERT_TRUE(push_capture_card(fresh, desktop, capture(ids[i])));
      if (c.pins[i]) {
        ASSERT_TRUE(pin_capture_card(fresh, desktop, ids[i], true));
      }
    }
    ASSERT_TRUE(push_capture_card(fresh, desktop, capture("e")));
    EXPECT_EQ(ids_of(fresh.guarded().lock()->cards), c.after);
  }
}

// The id decides that it is the same card: a, b, c becomes b, c, a, with no second a. The pushed
// capture says nothing about a pin; the pin comes from the card already there.
TEST_F(CaptureStackTest, APushedAgainCaptureMovesToTheEndKeepingItsPin) {
  for (const char* id : {"a", "b", "c"}) push(capture(id));
  ASSERT_TRUE(pin_capture_card(stack, desktop, "a", true));
  push(capture("a"));
  EXPECT_EQ(ids_of(fields().cards), (std::vector<std::string>{"b", "c", "a*"}));
}

// After six pushes the list is 6, 5, 4, 3, 2. The capture "seven" has the path of 4, so it takes
// that entry's place in the count and goes to the front: seven, 6, 5, 3, 2. Here the path decides
// what is the same, while cards go by id.
TEST_F(CaptureStackTest, RecentCapturesKeepTheFiveNewestAndEachPathOnce) {
  for (const char* id : {"1", "2", "3", "4", "5", "6"}) push(capture(id));
  Capture same_file = capture("4");
  same_file.id = "seven";
  push(same_file);
  std::vector<std::string> recent;
  for (const auto& c : settings::load_recent_captures(data())) recent.push_back(c.id);
  EXPECT_EQ(recent, (std::vector<std::string>{"seven", "6", "5", "3", "2"}));
}

// The pointer is on display 2 throughout. Capture b names no display and leaves the stack on 1,
// where a put it; once both cards are closed, c finds an empty stack and the pointer's display is
// taken.
TEST_F(CaptureStackTest, ACaptureWithoutADisplayMovesOnlyAnEmptyStack) {
  desktop.fake_pointer().move_to(platform::Point{2000, 500});  // on display 2
  push(capture("a", 1));
  push(capture("b"));
  EXPECT_EQ(fields().stack_display, 1u);
  ASSERT_TRUE(close_capture_card(stack, desktop, "a"));
  ASSERT_TRUE(close_capture_card(stack, desktop, "b"));
  push(capture("c"));
  EXPECT_EQ(fields().stack_display, 2u);
}

// The error reaches the caller after the capture was saved, so the recent list has its entry
// although no window or event came of it. The failure is for one creation, and the next push
// creates the window afresh.
TEST_F(CaptureStackTest, AFailedWindowKeepsTheCaptureAndTheNextPushShowsIt) {
  desktop.fail_next_creation("no display connection");
  const auto pushed = push_capture_card(stack, desktop, capture("a"));
  ASSERT_FALSE(pushed);
  EXPECT_EQ(pushed.error().display(), "Could not show the capture: no display connection");
  EXPECT_TRUE(desktop.take_log().empty());  // no event
  EXPECT_EQ(settings::load_recent_captures(data()).size(), 1u);
  push(capture("b"));
  EXPECT_THAT(desktop.take_log().front(), StartsWith("create "));
}

// The collapsed flag is read at load, so the very first frame has the pill's size of 64 by 36 and
// the cards are not shown at full size first.
TEST_F(CaptureStackTest, AStackCollapsedBeforeARestartOpensAsThePill) {
  fs::create_directories(data());
  ASSERT_TRUE(settings::write_stack_state(data(), {true}));
  CaptureStack restarted = CaptureStack::load(data());
  ASSERT_TRUE(push_capture_card(restarted, desktop, capture("a", 1)));
  EXPECT_EQ(desktop.take_log().front(), "create 1268 780 64 36");
}

// A missing file, broken JSON and an unknown corner fall back to the bottom right corner and 0
// seconds. A number past the limit is not discarded but held to it: 900 becomes 600.
TEST_F(CaptureStackTest, StartUpFilesGiveTheirDefaultsWhenMissingOrMalformed) {
  struct Case {
    std::string settings;  // empty: no file
    StackCorner corner;
    std::uint32_t seconds;
  };
  const std::vector<Case> cases = {{"", StackCorner::BottomRight, 0},
                                   {R"({"autoDismissSeconds": 900})", StackCorner::BottomRight, 600},
                                   {R"({"corner": "bottom-left"})", StackCorner::BottomLeft, 0},
                                   {R"({"corner": "top"})", StackCorner::BottomRight, 0},
                                   {"{", StackCorner::BottomRight, 0}};
  fs::create_directories(data());
  for (const auto& c : cases) {
    // Removes the file of the case before, so that an empty text really means no file.
    fs::remove(data() / settings::kStackSettingsFileName);
    if (!c.settings.empty()) test_support::write_file_text(data() / settings::kStackSettingsFileName, c.settings);
    CaptureStack loaded = CaptureStack::load(data());
    EXPECT_EQ(loaded.guarded().lock()->settings, (settings::StackSettings{c.corner, c.seconds})) << c.settings;
  }
}

TEST_F(CaptureStackTest, RecentCapturesLoadTheirFirstFiveAndOneBadEntryEmptiesThem) {
  fs::create_directories(data());
  std::string seven = "[";
  // Seven complete entries with different ids and one shared path. Five remain after loading, so
  // loading cuts the list to length but does not drop repeated paths as a push does.
  for (int i = 0; i < 7; ++i) {
    seven += std::string(i ? "," : "") + R"({"id":"c)" + std::to_string(i) +
             R"(","kind":"video","path":"/x","title":"t","createdAt":1})";
  }
  test_support::write_file_text(data() / settings::kRecentCapturesFileName, seven + "]");
  EXPECT_EQ(CaptureStack::load(data()).guarded().lock()->recent.size(), 5u);
  // This entry lacks its title, which is enough to make the whole list load as empty.
  test_support::write_file_text(data() / settings::kRecentCapturesFileName,
                                R"([{"id":"c","kind":"video","path":"/x","createdAt":1}])");
  EXPECT_TRUE(CaptureStack::load(data()).guarded().lock()->recent.empty());
}

// A report is compared with the height last placed. 300.4 differs from 300 by less than half a
// point and is ignored; 300.5 differs by exactly half and moves the window. The bottom edge stays
// at 816, so y becomes 816 - 300.5 = 515.5. A height that is not a number is refused with an
// error.
TEST_F(CaptureStackTest, HeightReportsWithinHalfAPointLeaveTheWindowAlone) {
  push(capture("a", 1));
  desktop.take_log();
  ASSERT_TRUE(set_capture_stack_size(stack, desktop, 300));
  ASSERT_TRUE(set_capture_stack_size(stack, desktop, 300.4));
  EXPECT_THAT(desktop.take_log(), ElementsAre("place 1172 516 256 300"));
  ASSERT_TRUE(set_capture_stack_size(stack, desktop, 300.5));
  EXPECT_THAT(desktop.take_log(), ElementsAre("place 1172 515.5 256 300.5"));
  const auto nan = set_capture_stack_size(stack, desktop, std::nan(""));
  ASSERT_FALSE(nan);
  EXPECT_EQ(nan.error().display(), "The stack height must be a number");
}

TEST_F(CaptureStackTest, CollapsingTwiceWritesTheFlagOnceAndSendsTheViewBothTimes) {
  push(capture("a", 1));
  desktop.take_log();
  ASSERT_TRUE(set_capture_stack_collapsed(stack, desktop, true));
  EXPECT_TRUE(settings::load_stack_state(data()).collapsed);
  // With the file gone, its absence after the second call shows that an unchanged flag is not
  // written again, while the window is still placed and the view still sent.
  fs::remove(data() / settings::kStackStateFileName);
  const auto again = set_capture_stack_collapsed(stack, desktop, true);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->collapsed);
  EXPECT_FALSE(fs::exists(data() / settings::kStackStateFileName));
  EXPECT_THAT(acts(desktop.take_log()), ElementsAre("place 1268 780 64 36", "view", "place 1268 780 64 36", "view"));
}

// Closing an unknown id succeeds and sends the view as long as a card is left. Closing the last
// card destroys the window and sends no view; closing it again does nothing.
TEST_F(CaptureStackTest, ClosingTheLastCardDestroysTheWindowAndForgetsItsHeight) {
  push(capture("a", 1));
  ASSERT_TRUE(set_capture_stack_size(stack, desktop, 400));
  desktop.take_log();
  ASSERT_TRUE(close_capture_card(stack, desktop, "unknown"));
  EXPECT_THAT(acts(desktop.take_log()), ElementsAre("view"));
  ASSERT_TRUE(close_capture_card(stack, desktop, "a"));
  EXPECT_THAT(desktop.take_log(), ElementsAre("destroy"));
  ASSERT_TRUE(close_capture_card(stack, desktop, "a"));  // nothing left: no window, no event
  EXPECT_TRUE(desktop.take_log().empty());
  push(capture("b", 1));
  // Entry 0 is the creation and entry 1 the placement. The height is back at 200, not the 400
  // reported before the window was destroyed.
  EXPECT_EQ(desktop.take_log()[1], "place 1172 616 256 200");

  const auto pinned = pin_capture_card(stack, desktop, "a", true);
  ASSERT_FALSE(pinned);
  EXPECT_EQ(pinned.error().display(), "That card is closed");
}

// The value returned and the value on disk are both the limited one, 600 instead of 900, so a
// caller should go on with the result and not with what it passed in.
TEST_F(CaptureStackTest, SavedSettingsAreHeldToTenMinutes) {
  const auto saved = save_capture_stack_settings(stack, desktop, {StackCorner::BottomLeft, 900});
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, (settings::StackSettings{StackCorner::BottomLeft, 600}));
  EXPECT_EQ(settings::load_stack_settings(data()), *saved);
  EXPECT_TRUE(desktop.take_log().empty());  // no window: no placement, no event
}

// A path outside the library is an error and leaves the card waiting for its GIF. No path at all
// means that the GIF failed: the card turns into a video with the path it already had, and the
// recent list on disk changes with it.
TEST_F(CaptureStackTest, AGifThatFailedBecomesAVideoAndOneOutsideTheLibraryChangesNothing) {
  Capture gif = capture("g", 1);
  gif.kind = CaptureKind::Gif;
  gif.making_gif = true;
  push(gif);
  test_support::TemporaryFolder elsewhere;
  test_support::write_file_text(elsewhere.path() / "x.gif", "GIF");
  const auto outside = capture_gif_ready(stack, desktop, fixture.library(), "g", (elsewhere.path() / "x.gif").string());
  ASSERT_FALSE(outside);
  EXPECT_EQ(outside.error().display(), "Not a Vantorix recording");
  EXPECT_TRUE(fields().cards[0].capture.making_gif);

  ASSERT_TRUE(capture_gif_ready(stack, desktop, fixture.library(), "g", std::nullopt));
  const StackFields now = fields();
  EXPECT_EQ(now.cards[0].capture.kind, CaptureKind::Video);
  EXPECT_FALSE(now.cards[0].capture.making_gif);
  EXPECT_EQ(now.cards[0].capture.path, gif.path);
  EXPECT_EQ(settings::load_recent_captures(data())[0].kind, CaptureKind::Video);
}

// Missing files are filtered when the list is asked for, not removed from what is stored, so the
// stored count stays at two. Reopening checks for the file as well and fails when it is gone.
TEST_F(CaptureStackTest, RecentCapturesOnDiskLeaveOutDeletedFilesThatTheListStillHolds) {
  push(capture("kept", 1));
  push(capture("gone", 1));
  fs::remove(fixture.root() / "gone.mp4");
  const auto present = recent_captures_on_disk(stack);
  ASSERT_EQ(present.size(), 1u);
  EXPECT_EQ(present[0].id, "kept");
  EXPECT_EQ(settings::load_recent_captures(data()).size(), 2u);
  const auto reopened = reopen_capture_card(stack, desktop, "gone");
  ASSERT_FALSE(reopened);
  EXPECT_EQ(reopened.error().display(), "That capture is no longer available");
}

// The capture was first shown on display 1; reopening replaces that with the display under the
// pointer, 2, and keeps the creation time.
TEST_F(CaptureStackTest, AReopenedCaptureComesBackOnTheDisplayUnderThePointer) {
  push(capture("a", 1));
  ASSERT_TRUE(close_capture_card(stack, desktop, "a"));
  desktop.fake_pointer().move_to(platform::Point{2000, 10});
  ASSERT_TRUE(reopen_capture_card(stack, desktop, "a"));
  const StackFields now = fields();
  EXPECT_EQ(now.cards.at(0).capture.display_id, 2u);
  EXPECT_EQ(now.cards[0].capture.created_at, 1u);
}

TEST_F(CaptureStackTest, ProjectCardsNeedAScreenRecordingAndGifCardsAreBornMakingTheirGif) {
  library::Project project = library::test::minimal_project(library::test::test_id(1));
  fixture.put_project(project);
  const auto without = show_project_card(stack, desktop, fixture.library(), project.id);
  ASSERT_FALSE(without);
  EXPECT_EQ(without.error().display(), "The recording has no video");

  const fs::path mp4 = fixture.folder_of(project.id) / "quick.mp4";
  test_support::write_file_text(mp4, "mp4");
  // The kind is matched exactly: "gif" makes a GIF card, while "GIF" counts as a video like other
  // text. Each round reads the last card, which is where a push puts its card.
  for (const auto& [kind, expected] : std::vector<std::pair<std::string, CaptureKind>>{
           {"gif", CaptureKind::Gif}, {"GIF", CaptureKind::Video}, {"video", CaptureKind::Video}}) {
    ASSERT_TRUE(show_recording_card(stack, desktop, fixture.library(), project.id, mp4.string(), kind));
    const Capture card = fields().cards.back().capture;
    EXPECT_EQ(card.kind, expected) << kind;
    EXPECT_EQ(card.making_gif, expected == CaptureKind::Gif) << kind;
    EXPECT_EQ(card.project_id, project.id);
  }
}

// A push from a worker hands its window work to the main thread and waits for it only after
// releasing the stack: a stack command that the main thread runs meanwhile goes through.
TEST_F(CaptureStackTest, AWorkerPushFinishesWhileTheMainThreadRunsAStackCommand) {
  push(capture("a", 1));
  desktop.take_log();
  auto worker = std::async(std::launch::async, [&] { return push_capture_card(stack, desktop, capture("b", 1)); });
  // Waits until the worker has handed over its window work, so the pin below surely runs in the
  // middle of the push.
  ASSERT_TRUE(desktop.wait_until_posted(1));
  ASSERT_TRUE(pin_capture_card(stack, desktop, "a", true));  // would hang if the worker held the stack
  ASSERT_TRUE(desktop.run_posted(1));
  ASSERT_EQ(worker.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(worker.get());
  const auto log = acts(desktop.take_log());
  // The pin adds its own entries to the log before the posted work runs, so just the last four,
  // those of the worker's push, are compared.
  EXPECT_EQ(std::vector<std::string>(log.end() - 4, log.end()),
            (std::vector<std::string>{"place 1172 616 256 200", "front", "view", "recent"}));
}

// Dropped work has to wake the waiting worker with an error; otherwise get() would block for good.
TEST_F(CaptureStackTest, AWorkerPushWhoseMainThreadWorkIsDroppedFails) {
  auto worker = std::async(std::launch::async, [&] { return push_capture_card(stack, desktop, capture("a", 1)); });
  ASSERT_TRUE(desktop.wait_until_posted(1));
  desktop.drop_posted();
  const auto pushed = worker.get();
  ASSERT_FALSE(pushed);
  EXPECT_EQ(pushed.error().display(), "Could not show the capture: the application is closing");
}

// On the 1440 by 900 screen the window ends 84 above the bottom, at 816, and 12 from the side: x =
// 1440 - 256 - 12 = 1172. Heights are held between 48 and what leaves 40 above, 816 - 40 = 776.
// The pill is centred on the cards' width, (256 - 64) / 2 = 96 further in, and ignores the
// requested height. On a display 150 high the minimum wins: 150 - 84 - 48 = 18.
TEST(StackPlacement, TheWindowStandsInTheCornerAboveTheDisplaysBottom) {
  struct Case {
    platform::Rect display;
    StackCorner corner;
    bool collapsed;
    std::optional<double> requested;
    std::string frame;
  };
  const platform::Rect screen{0, 0, 1440, 900};
  const std::vector<Case> cases = {
      {screen, StackCorner::BottomRight, false, std::nullopt, "1172 616 256 200"},
      {screen, StackCorner::BottomRight, false, 500, "1172 316 256 500"},
      {screen, StackCorner::BottomRight, false, 10, "1172 768 256 48"},
      {screen, StackCorner::BottomRight, false, 5000, "1172 40 256 776"},
      {screen, StackCorner::BottomRight, true, 500, "1268 780 64 36"},
      {screen, StackCorner::BottomLeft, false, std::nullopt, "12 616 256 200"},
      {screen, StackCorner::BottomLeft, true, std::nullopt, "108 780 64 36"},
      {{0, 0, 1440, 150}, StackCorner::BottomRight, false, 500, "1172 18 256 48"},
      {{-1920, 200, 1920, 1080}, StackCorner::BottomRight, false, std::nullopt, "-268 996 256 200"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(frame_text(stack_window_frame(c.display, c.corner, c.collapsed, c.requested)), c.frame) << c.frame;
  }
}

// A display that is connected but has empty bounds keeps its id, 3, and borrows the main display's
// bounds. With no displays at all the answer is id 0 with a 1440 by 900 area, so placement still
// has a size to work with.
TEST(StackPlacement, TheStackGoesToTheCapturesDisplayElseThePointersElseTheMainOne) {
  platform::fake::FakePointer pointer;
  const platform::DisplayInfo main{.id = 1, .bounds = {0, 0, 1440, 900}};
  const platform::DisplayInfo side{.id = 2, .bounds = {1440, 0, 1920, 1080}};
  const platform::DisplayInfo empty{.id = 3, .bounds = {0, 0, 0, 0}};
  const platform::DisplayLayout layout{.displays = {main, side, empty}, .main_display_id = 1};
  pointer.move_to(platform::Point{1500, 10});
  EXPECT_EQ(stack_display_bounds(layout, pointer, 1), (StackDisplay{1, main.bounds}));
  EXPECT_EQ(stack_display_bounds(layout, pointer, 9), (StackDisplay{2, side.bounds}));  // disconnected
  pointer.move_to(std::nullopt);
  EXPECT_EQ(stack_display_bounds(layout, pointer, std::nullopt), (StackDisplay{1, main.bounds}));
  EXPECT_EQ(stack_display_bounds(layout, pointer, 3), (StackDisplay{3, main.bounds}));  // empty bounds
  EXPECT_EQ(stack_display_bounds({}, pointer, std::nullopt), (StackDisplay{0, {0, 0, 1440, 900}}));
}

}  // namespace
}  // namespace vantorix::screenshots
