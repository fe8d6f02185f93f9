/*
 * Runs the tray against a fake tray inside a test application, from creating the icon to clicks
 * and rebuilt menus. The fixture hands create_tray_icon a link whose actions append to a log, so a
 * click is judged by what it logged and by the open-settings frames the main window received.
 * Rebuilt menus are set from the main loop, so a test has to drain that loop before it looks for
 * one. The fake keeps the menus it was given in order, the one from creation at index 0.
 */
#include "app/tray/tray.h"

#include "app/startup/application.h"
#include "platform/fake/fake_tray.h"
#include "support/command_harness.h"
#include "support/recorded_frames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

class TrayTest : public ::testing::Test {
 protected:
  // Creating the icon comes last because it takes the link by move and sets the first menu at
  // once, while captures_ is still empty. By then the main window and its frame recorder exist, so
  // a click on Settings has a receiver.
  void SetUp() override {
    context::WindowConfig main;
    main.label = "main";
    ASSERT_TRUE(app().windows().create(main));
    app().events().attach("main", main_frames_);
    TrayLink link{tray_, {}, {}};
    // Reads captures_ at the time of the call, so captures a test adds later show up in the next
    // rebuild.
    link.sources.recent_captures = [this] { return captures_; };
    link.actions.quit = [this] { acts_.push_back("quit"); };
    link.actions.open_recorder_bar = [this](std::optional<std::string_view> mode) {
      // The fallback text makes a click that passes no mode visible in the log, apart from one
      // that passes "gif" or "studio".
      acts_.push_back("recorder bar " + std::string(mode.value_or("(no mode)")));
    };
    link.actions.reopen_capture_card = [this](std::string_view id) { acts_.push_back("reopen " + std::string(id)); };
    link.actions.handle_global_shortcut = [this](std::string_view action) {
      acts_.push_back("shortcut " + std::string(action));
    };
    link.actions.check_for_update = [this] { acts_.push_back("check for update"); };
    ASSERT_TRUE(create_tray_icon(app(), std::move(link)));
  }

  Application& app() { return harness_.application(); }

  // Runs what was posted to the main thread.
  void drain_main() {
    // The restart lets a loop that has already run out of work run again; poll then runs what is
    // ready and returns without waiting for more.
    app().runtime().main_loop().restart();
    app().runtime().main_loop().poll();
  }

  // The settings sections the main window was sent to, in order.
  std::vector<std::string> settings_frames() {
    // The searched text is 22 characters long, so at + 22 is the first letter of the section name
    // and the next quote ends it. For a section "about" that quote is at at + 27, which leaves 5
    // characters. Recorded frames are not cleared, so the list grows through a test.
    std::vector<std::string> sections;
    for (const auto& frame : main_frames_->received()) {
      const auto at = frame.find(R"("payload":{"section":")");
      if (frame.find(R"("event":"open-settings")") != std::string::npos && at != std::string::npos) {
        sections.push_back(frame.substr(at + 22, frame.find('"', at + 22) - at - 22));
      }
    }
    return sections;
  }

  test_support::CommandHarness harness_{{}};
  std::shared_ptr<platform::fake::FakeTray> tray_ = std::make_shared<platform::fake::FakeTray>();
  std::shared_ptr<test_support::RecordedFrames> main_frames_ = std::make_shared<test_support::RecordedFrames>();
  std::vector<settings::Capture> captures_;
  // What the link's actions were called with, in order of the calls.
  std::vector<std::string> acts_;
};

TEST_F(TrayTest, TheIconCarriesItsImageAndTheFirstMenu) {
  EXPECT_EQ(tray_->icon_id(), "vantorix");
  EXPECT_GT(tray_->image_bytes(), 8U);
  ASSERT_EQ(tray_->menus().size(), 1U);
  EXPECT_EQ(tray_->menus()[0][0].id, "open-recorder") << "the first menu has no upload line";
  ASSERT_NE(app().states().find<TrayState>(), nullptr);
}

// The table pairs each id with its logged acts and the sections opened. record-screen is passed on
// under another name, record, while check-updates both starts a check and opens the about section.
// The last four ids must do nothing, among them toggle-recorder, which is a shortcut action and
// not a menu id; the click itself still succeeds.
TEST_F(TrayTest, EachItemDoesItsOwnAct) {
  struct Case {
    std::string id;
    std::vector<std::string> acts;
    std::vector<std::string> settings_sections;
  };
  const std::vector<Case> cases = {
      {"quit", {"quit"}, {}},
      {"settings", {}, {"general"}},
      {"record-gif", {"recorder bar gif"}, {}},
      {"record-studio", {"recorder bar studio"}, {}},
      {"open-recorder", {"recorder bar (no mode)"}, {}},
      {"check-updates", {"check for update"}, {"about"}},
      {"recent-capture:c42", {"reopen c42"}, {}},
      {"capture-area", {"shortcut capture-area"}, {}},
      {"capture-sop", {"shortcut capture-sop"}, {}},
      {"record-screen", {"shortcut record"}, {}},
      {"self-timer", {"shortcut self-timer"}, {}},
      {"uploads-to", {}, {}},
      {"recent-captures", {}, {}},
      {"toggle-recorder", {}, {}},
      {"", {}, {}},
  };
  for (const auto& c : cases) {
    acts_.clear();
    // Counts the frames left by earlier rows, so that the comparison below takes just the sections
    // this click added.
    const std::size_t sections_before = settings_frames().size();
    ASSERT_TRUE(tray_->click(c.id));
    EXPECT_EQ(acts_, c.acts) << c.id;
    const auto sections = settings_frames();
    EXPECT_EQ(std::vector<std::string>(sections.begin() + static_cast<std::ptrdiff_t>(sections_before), sections.end()),
              c.settings_sections)
        << c.id;
  }
}

// The window is hidden before each click, so being visible afterwards is due to that click and not
// left over from the one before.
TEST_F(TrayTest, OpenLibraryAndSettingsShowTheMainWindow) {
  ASSERT_TRUE(app().windows().hide("main"));
  ASSERT_TRUE(tray_->click("open-library"));
  EXPECT_TRUE(app().windows().any_visible());
  ASSERT_TRUE(app().windows().hide("main"));
  ASSERT_TRUE(tray_->click("settings"));
  EXPECT_TRUE(app().windows().any_visible());
}

TEST_F(TrayTest, ARefreshShowsTheUploadDestinationOnTheMainThread) {
  // The lock is a temporary that ends with this statement, so it is no longer held when
  // refresh_tray runs.
  app().states().find<TrayState>()->lock()->upload_destination = "Personal";
  refresh_tray(app());
  EXPECT_EQ(tray_->menus().size(), 1U) << "the menu is set on the main thread, not by the caller";
  drain_main();
  ASSERT_EQ(tray_->menus().size(), 2U);
  EXPECT_EQ(tray_->menus()[1][0].label, "Uploads go to: Personal");
}

// The event alone must lead to the rebuild, as the test never calls refresh_tray. Exactly two
// menus are expected: the one from creation and one for the event.
TEST_F(TrayTest, NewRecentCapturesRebuildTheMenu) {
  settings::Capture shot;
  shot.id = "s1";
  shot.title = "Vantorix Screenshot 2025-05-02 at 10.14.03";
  captures_.push_back(shot);
  app().events().emit("recent-captures-changed", common::json::Value());
  drain_main();
  ASSERT_EQ(tray_->menus().size(), 2U);
  // Row 14 holds because there is no upload line: nine capture rows, a separator, three recording
  // rows and another separator take 0 to 13. The id check below catches a changed layout before
  // the submenu is read.
  const auto& recent = tray_->menus()[1][14];
  ASSERT_EQ(recent.id, "recent-captures");
  EXPECT_TRUE(recent.enabled);
  ASSERT_EQ(recent.rows.size(), 1U);
  EXPECT_EQ(recent.rows[0].id, "recent-capture:s1");
  EXPECT_EQ(recent.rows[0].label, "Screenshot · 2025-05-02 at 10.14.03");
}

// The refresh runs before create_tray_icon was ever called, so it has to cope with having no tray.
// The refusal text must come back unchanged as the error of create_tray_icon.
TEST(TrayIcon, ARefusedIconFailsAndARefreshBeforeAnyIconDoesNothing) {
  test_support::CommandHarness harness({});
  refresh_tray(harness.application());
  auto tray = std::make_shared<platform::fake::FakeTray>();
  tray->refuse_icon("no status area");
  auto created = create_tray_icon(harness.application(), TrayLink{tray, {}, {}});
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error().display(), "no status area");
}

}  // namespace
}  // namespace vantorix::app
