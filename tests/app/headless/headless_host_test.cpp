/*
 * Drives a HeadlessHost from both of its sides. Calls to the platform services stand for the
 * application and are checked through the JSON lines they log; requests to control() stand for the
 * desktop and are checked through their answers and the handlers or receivers they reach. A test
 * sets up its receivers, icon or shortcuts, sends requests and runs the main loop, then compares
 * what was collected. Refused requests are mixed with accepted ones, so the final lists also show
 * that a refusal reached nobody.
 */
#include "app/headless/headless_host.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantorix::app::headless {
namespace {

// The host takes ownership of its line file, so a test could not read lines kept inside it. This
// one passes them on to a vector that the fixture owns.
class RecordedLines final : public platform::PrivateLineFile {
 public:
  explicit RecordedLines(std::vector<std::string>& lines) : lines_(lines) {}
  void write_line(std::string_view line) override { lines_.emplace_back(line); }

 private:
  std::vector<std::string>& lines_;  // the test's, which outlives the host
};

class HeadlessHostTest : public ::testing::Test {
 protected:
  HeadlessHostTest() : runtime_(Runtime::Sizes{1, 1}), host_(std::make_unique<RecordedLines>(lines_), runtime_) {}

  // The answer to one act of the control endpoint, as "status body".
  std::string act(const std::string& name, const std::string& body) {
    // Stays in place if the callback never runs, so a missing answer can't be taken for an answer
    // without a body.
    std::string answered = "<none>";
    host_.control(name, body, [&](web_shell::ControlAnswer answer) {
      answered = std::to_string(answer.status) + (answer.body.empty() ? "" : " " + answer.body);
    });
    // Runs what the request queued before the answer is read; restart() lets the loop run again
    // after an earlier poll().
    runtime_.main_loop().restart();
    runtime_.main_loop().poll();
    return answered;
  }

  // Declared first because members are built in this order and destroyed in reverse: the host is
  // built from the runtime and from a line file that refers to this vector.
  std::vector<std::string> lines_;
  Runtime runtime_;
  HeadlessHost host_;
};

// A copied agent token, alone or inside a client's configuration, reaches the log as its prefix.
TEST_F(HeadlessHostTest, ClipboardTextIsLoggedWithoutAgentTokens) {
  const std::string token = "vtl_" + std::string(32, 'a') + std::string(32, '7');
  // A token here is "vtl_" and 64 characters; its logged form keeps the first 10 characters,
  // "vtl_" and six more, then an ellipsis. The third row has two tokens in one text, one of them
  // followed by "!", and both are cut. The last two rows are near misses that must stay whole: 63
  // characters instead of 64, and capitals.
  const struct {
    std::string text;
    std::string logged;
  } rows[] = {
      {"https://app.example/s/abc", "https://app.example/s/abc"},
      {token, "vtl_aaaaaa…"},
      {"Authorization:Bearer " + token + "\n" + token + "!", "Authorization:Bearer vtl_aaaaaa…\nvtl_aaaaaa…!"},
      {"vtl_" + std::string(63, 'a'), "vtl_" + std::string(63, 'a')},
      {"vtl_" + std::string(64, 'A'), "vtl_" + std::string(64, 'A')},
  };
  for (const auto& row : rows) {
    lines_.clear();
    ASSERT_TRUE(host_.services().clipboard->copy_text(row.text));
    ASSERT_EQ(lines_.size(), 1u);
    const auto line = common::json::parse(lines_[0]);
    ASSERT_TRUE(line) << lines_[0];
    EXPECT_EQ(line->find("text")->as_string(), row.logged) << row.text;
  }
}

TEST_F(HeadlessHostTest, ShortcutsAreLoggedAndPressedThroughTheControlEndpoint) {
  auto shortcuts = host_.services().global_shortcuts;
  std::vector<std::string> events;
  shortcuts->set_handler([&](const platform::ShortcutEvent& event) {
    events.push_back((event.state == platform::KeyState::Pressed ? "pressed " : "released ") +
                     event.accelerator.text());
  });
  ASSERT_TRUE(shortcuts->register_shortcut(*platform::parse_accelerator("Cmd+Shift+Digit2")));

  // The request's text is parsed before it is matched, so another letter case, another order and
  // Super for Cmd all find the combination registered above.
  EXPECT_EQ(act("shortcut", R"({"accelerator":"shift+cmd+digit2","state":"pressed"})"), "204");
  EXPECT_EQ(act("shortcut", R"({"accelerator":"Super+Shift+Digit2","state":"released"})"), "204");
  EXPECT_EQ(act("shortcut", R"({"accelerator":"Alt+KeyA","state":"pressed"})"), R"(404 "Alt+KeyA is not registered")");
  EXPECT_EQ(act("shortcut", R"({"accelerator":"Alt+Nope","state":"pressed"})"),
            R"(400 "\"Alt+Nope\" has the unknown key Nope")");
  // Alt+KeyA is not registered either, yet the answer is 400 and not 404: a bad state is refused
  // before the missing registration matters.
  EXPECT_EQ(act("shortcut", R"({"accelerator":"Alt+KeyA","state":"down"})"),
            R"(400 "state must be \"pressed\" or \"released\"")");
  EXPECT_EQ(act("shortcut", R"({"state":"pressed"})"), R"(400 "accelerator must be a text")");
  shortcuts->unregister_all();
  EXPECT_EQ(act("shortcut", R"({"accelerator":"Cmd+Shift+Digit2","state":"pressed"})"),
            R"(404 "Super+Shift+Digit2 is not registered")");

  // The five refused requests left no event. The log has a line for the registration and one for
  // its removal, with a null accelerator, but none for the presses.
  EXPECT_EQ(events, (std::vector<std::string>{"pressed Super+Shift+Digit2", "released Super+Shift+Digit2"}));
  EXPECT_EQ(lines_,
            (std::vector<std::string>{R"({"accelerator":"Super+Shift+Digit2","op":"shortcut","registered":true})",
                                      R"({"accelerator":null,"op":"shortcut","registered":false})"}));
}

TEST_F(HeadlessHostTest, TheTrayMenuIsLoggedWholeAndClickedThroughTheControlEndpoint) {
  // No icon exists until create_icon() below, so even an id that the later menu contains is
  // refused.
  EXPECT_EQ(act("tray-click", R"({"id":"quit"})"), R"(404 "There is no tray icon")");
  auto tray = host_.services().tray;
  std::vector<std::string> clicks;
  platform::TrayMenu menu = {
      {platform::TrayMenuRow::Kind::Item, "uploads-to", "Uploads go to: Acme", false, std::nullopt, {}},
      {platform::TrayMenuRow::Kind::Separator, {}, {}, true, std::nullopt, {}},
      {platform::TrayMenuRow::Kind::Submenu,
       "recent-captures",
       "Recent Captures",
       true,
       std::nullopt,
       {{platform::TrayMenuRow::Kind::Item, "recent-capture:c1", "GIF", true, std::nullopt, {}}}},
      {platform::TrayMenuRow::Kind::Item, "quit", "Quit Vantorix", true, "CmdOrCtrl+KeyQ", {}},
  };
  const std::uint8_t image[] = {1, 2, 3};
  ASSERT_TRUE(
      tray->create_icon({"vantorix", image, "Vantorix"}, menu, [&](const std::string& id) { clicks.push_back(id); }));
  menu.erase(menu.begin(), menu.begin() + 2);
  ASSERT_TRUE(tray->set_menu("vantorix", menu));
  // An id other than the icon's is refused and logs nothing, as the two lines expected at the end
  // show.
  EXPECT_FALSE(tray->set_menu("other", menu));

  EXPECT_EQ(act("tray-click", R"({"id":"quit"})"), "204");
  EXPECT_EQ(act("tray-click", R"({"id":"recent-capture:c1"})"), "204");
  EXPECT_EQ(act("tray-click", R"({"id":7})"), R"(400 "id must be a text")");
  EXPECT_EQ(clicks, (std::vector<std::string>{"quit", "recent-capture:c1"}));

  // Objects are written with their keys sorted.
  const std::string submenu =
      R"({"enabled":true,"id":"recent-captures","items":[{"accelerator":null,"enabled":true,)"
      R"("id":"recent-capture:c1","kind":"item","label":"GIF"}],"kind":"submenu","label":"Recent Captures"})";
  const std::string quit =
      R"({"accelerator":"CmdOrCtrl+KeyQ","enabled":true,"id":"quit","kind":"item","label":"Quit Vantorix"})";
  // Each accepted call logs the complete menu, not the change. A separator is written with its
  // kind alone, though its row also has an enabled flag.
  EXPECT_EQ(lines_, (std::vector<std::string>{
                        R"({"menu":[{"accelerator":null,"enabled":false,"id":"uploads-to","kind":"item",)"
                        R"("label":"Uploads go to: Acme"},{"kind":"separator"},)" +
                            submenu + "," + quit + R"(],"op":"tray"})",
                        R"({"menu":[)" + submenu + "," + quit + R"(],"op":"tray"})",
                    }));
}

TEST_F(HeadlessHostTest, AWindowMovedByTheDesktopReachesTheApplication) {
  std::vector<std::string> moves;
  HostReceivers receivers;
  receivers.window_moved = [&](std::string_view label, double x, double y) {
    moves.push_back(std::string(label) + " " + std::to_string(x) + " " + std::to_string(y));
  };
  host_.set_receivers(std::move(receivers));
  // Negative and whole-number coordinates are both accepted; std::to_string() prints six decimals,
  // hence -12.500000 and 300.000000 below.
  EXPECT_EQ(act("window-moved", R"({"label":"recorder","x":-12.5,"y":300})"), "204");
  EXPECT_EQ(act("window-moved", R"({"label":"recorder","x":"left","y":300})"), R"(400 "x and y must be numbers")");
  EXPECT_EQ(act("window-moved", R"({"x":1,"y":2})"), R"(400 "label must be a text")");
  EXPECT_EQ(moves, (std::vector<std::string>{"recorder -12.500000 300.000000"}));
}

TEST_F(HeadlessHostTest, ExitStartsOnlyOnceItsAnswerHasBeenSent) {
  int exits = 0;
  host_.set_receivers({[&](const RunEvent& event) { exits += std::holds_alternative<ExitEvent>(event) ? 1 : 0; },
                       {},
                       {},
                       {},
                       {},
                       {},
                       {}});
  std::optional<web_shell::ControlAnswer> answered;
  // Calls control() directly, since act() keeps just the text of an answer and would drop
  // after_sent.
  host_.control("exit", "{}", [&](web_shell::ControlAnswer answer) { answered = std::move(answer); });
  runtime_.main_loop().restart();
  runtime_.main_loop().poll();
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->status, 204u);
  EXPECT_EQ(exits, 0) << "the exit must wait for the answer to leave";
  ASSERT_TRUE(answered->after_sent);
  // Plays the part of the sender once the answer has left. The loop must run again before the
  // count, so that an exit queued by this call has taken place.
  answered->after_sent();
  runtime_.main_loop().restart();
  runtime_.main_loop().poll();
  EXPECT_EQ(exits, 1);
}

TEST_F(HeadlessHostTest, FileDropsReachTheWindowNamedWithTheirPhaseAndPaths) {
  std::vector<std::string> drops;
  HostReceivers receivers;
  receivers.file_drop = [&](std::string_view label, const FileDrop& drop) -> common::Result<void> {
    // The receiver's error becomes the answer: its message is the body of the 404 for the window
    // "gone", and returning here keeps that drop out of the list.
    if (label != "main") return common::AppError::message("No window labelled " + std::string(label));
    std::string seen = std::string(label) + " " + std::string(file_drop_phase_name(drop.phase));
    for (const auto& path : drop.paths) seen += " " + path;
    drops.push_back(seen);
    return {};
  };
  host_.set_receivers(std::move(receivers));

  EXPECT_EQ(act("file-drop", R"({"label":"main","type":"enter"})"), "204");
  EXPECT_EQ(act("file-drop", R"({"label":"main","type":"over","paths":[]})"), "204");
  EXPECT_EQ(act("file-drop", R"({"label":"main","type":"drop","paths":["/tmp/a b.mov","/tmp/c.mp4"]})"), "204");
  EXPECT_EQ(act("file-drop", R"({"label":"main","type":"leave"})"), "204");
  EXPECT_EQ(act("file-drop", R"({"label":"gone","type":"drop","paths":[]})"), R"(404 "No window labelled gone")");
  EXPECT_EQ(act("file-drop", R"({"type":"drop"})"), R"(400 "label must be a text")");
  const std::string bad_type = R"(400 "type must be \"enter\", \"over\", \"leave\" or \"drop\"")";
  EXPECT_EQ(act("file-drop", R"({"label":"main","type":"Drop"})"), bad_type);
  EXPECT_EQ(act("file-drop", R"({"label":"main"})"), bad_type);
  EXPECT_EQ(act("file-drop", R"({"label":"main","type":"drop","paths":"/tmp/a"})"),
            R"(400 "paths must be an array of texts")");
  // One element of the wrong type refuses the whole request; the valid path before it is not
  // delivered.
  EXPECT_EQ(act("file-drop", R"({"label":"main","type":"drop","paths":["/tmp/a",3]})"),
            R"(400 "paths must be an array of texts")");

  EXPECT_EQ(drops,
            (std::vector<std::string>{"main enter", "main over", "main drop /tmp/a b.mov /tmp/c.mp4", "main leave"}));
}

}  // namespace
}  // namespace vantorix::app::headless
