/*
 * Checks the commands that show and hide the main window, through a real dispatcher and window
 * registry on top of a host that only logs. A command changes windows, the host notes each change
 * as "op label", and the tests compare that log in order. Two listeners, for the main window and
 * the recorder, show which of them an event reaches. Tests empty the log after creating their
 * windows, so that it starts with the command's own changes.
 */
#include "app/windows/library_window.h"

#include "app/commands/shell_commands.h"
#include "app/dispatch/dispatcher.h"
#include "app/startup/application.h"
#include "recording/recorder.h"
#include "support/recorded_frames.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

// Writes "op label" for every change of a window.
struct LoggingHost : Host {
  void window_changed(std::string_view op, const WindowRecord& window) override {
    log.push_back(std::string(op) + " " + window.config.label);
  }
  // Reports no monitor, so nothing in these tests can depend on the screen of the machine they run
  // on.
  std::optional<app::MonitorInfo> primary_monitor() const override { return std::nullopt; }
  void exiting() override {}
  std::vector<std::string> log;
};

using Listener = test_support::RecordedFrames;

class LibraryWindow : public ::testing::Test {
 protected:
  LibraryWindow() {
    events_.attach("main", main_events_);
    events_.attach("recorder", recorder_events_);
  }

  // Returns void because ASSERT_TRUE needs that. A failed creation ends this helper but not the
  // test that called it.
  void create(std::string label, bool visible) {
    context::WindowConfig config;
    config.label = std::move(label);
    config.visible = visible;
    ASSERT_TRUE(windows_.create(std::move(config)));
  }

  // The reply of an in-place call: its JSON, or its failure marked "!".
  std::string call(std::string name, std::string arguments) {
    std::string answer = "<no reply>";
    // The responder writes to a local variable by reference, so this helper suits commands that
    // answer before dispatch returns. The two placeholder texts tell a command that is unknown
    // from one that was taken but gave no answer.
    const bool served = dispatcher_.dispatch(
        CommandRequest{std::move(name), "main", *common::json::parse(arguments), {}}, Responder([&](Reply reply) {
          if (auto* json = std::get_if<JsonReply>(&reply)) answer = json->text;
          if (auto* failure = std::get_if<FailureReply>(&reply)) answer = "!" + failure->text;
        }));
    return served ? answer : "<not served>";
  }

  // Hands over the log and leaves it empty, so the next check sees later changes only.
  std::vector<std::string> take_log() { return std::exchange(host_.log, {}); }

  StateRegistry states_;
  Runtime runtime_{Runtime::Sizes{1, 1}};
  LoggingHost host_;
  web_shell::WindowTokens tokens_;
  web_shell::EventHub events_;
  web_shell::AssetScope folders_;
  // Members are built in the order they are declared. The windows, the application and the
  // dispatcher take earlier members in their initialisers, so they must stay below them.
  Windows windows_{host_, tokens_, 0};
  Application app_{states_, runtime_, windows_, events_, folders_};
  CommandTable table_{commands::shell_commands()};
  Dispatcher dispatcher_{table_, app_, states_, runtime_};
  std::shared_ptr<Listener> main_events_ = std::make_shared<Listener>();
  std::shared_ptr<Listener> recorder_events_ = std::make_shared<Listener>();
};

TEST_F(LibraryWindow, ShowMainHidesTheRecordingWindowsAndOpensTheProjectInTheMainWindowOnly) {
  create("main", false);
  create("recorder", true);
  create("teleprompter", true);
  take_log();

  // A missing projectId and a null one must act alike. The second pass also shows that the
  // recording windows are asked to hide again although they already are hidden.
  for (const char* no_project : {"{}", R"({"projectId":null})"}) {
    EXPECT_EQ(call("show_main", no_project), "null");
    EXPECT_EQ(take_log(), (std::vector<std::string>{"hide recorder", "hide teleprompter", "show main", "focus main"}));
  }
  EXPECT_TRUE(main_events_->received().empty()) << "no project, no event";

  EXPECT_EQ(call("show_main", R"({"projectId":"p-1"})"), "null");
  EXPECT_EQ(main_events_->received(),
            (std::vector<std::string>{R"({"event":"open-project","id":1,"payload":{"projectId":"p-1"}})"}));
  // The project event is addressed to the main window, so the recorder's listener must stay empty.
  EXPECT_TRUE(recorder_events_->received().empty());

  EXPECT_EQ(call("hide_main", "{}"), "null");
  // Looks at the last change only, because the log still holds those of the show_main call before
  // it.
  EXPECT_EQ(take_log().back(), "hide main");
}

TEST_F(LibraryWindow, ARecorderThatCannotBeLockedLeavesTheRecordingWindowsAlone) {
  create("main", false);
  create("recorder", true);
  states_.manage(recording::Recorder{});
  try {
    auto held = states_.find<recording::Recorder>()->lock();
    // The exception leaves the block while `held` still owns the lock, so the guard is destroyed
    // during unwinding. After that the recorder's state can no longer be locked, and show_main
    // must skip the hiding yet still show the library.
    throw std::runtime_error("a holder failed");
  } catch (const std::runtime_error&) {
  }
  take_log();
  EXPECT_EQ(call("show_main", "{}"), "null");
  EXPECT_EQ(take_log(), (std::vector<std::string>{"show main", "focus main"}));
}

TEST_F(LibraryWindow, AMinimisedMainWindowIsRestoredBeforeItIsShown) {
  create("main", false);
  // Marks the window as minimised without a request from the application; the log is emptied next,
  // so the "unminimise" expected below can come only from the command.
  windows_.note_minimised("main", true);
  take_log();
  EXPECT_EQ(call("show_main", "{}"), "null");
  EXPECT_EQ(take_log(), (std::vector<std::string>{"unminimise main", "show main", "focus main"}));
  EXPECT_FALSE(windows_.find_record("main")->is_minimised);
}

TEST_F(LibraryWindow, MissingMainWindowFailsBothCommands) {
  // A recorder window exists, which shows that the commands look for the main window itself and do
  // not settle for another.
  create("recorder", true);
  EXPECT_EQ(call("show_main", "{}"), "!The library window is missing");
  EXPECT_EQ(call("hide_main", "{}"), "!The library window is missing");
}

}  // namespace
}  // namespace vantorix::app
