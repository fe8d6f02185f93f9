// The real application on a Wayland desktop of the test's own (headless sway, PipeWire, the
// desktop portal): it records through the portal, as its users' Wayland desktops make it, and a
// portal that will not share the screen is the recorder's own refusal.
#include "common/json/json.h"
#include "support/application_process.h"
#include "support/file_text.h"
#include "support/recorded_pattern.h"
#include "support/temporary_folder.h"
#include "support/wayland_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace vantorix::recording {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace json = common::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

class WaylandRecordingProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto missing = test_support::WaylandDesktop::missing_program()) GTEST_SKIP() << *missing;
    ASSERT_EQ(desktop_.start(desktop_options()), "");
    if (!desktop_options().sends_cursor_metadata) {
      ASSERT_EQ(desktop_.show_pattern(30), "");
    }
    start_application();
  }

  void start_application() {
    ASSERT_TRUE(application_.start(application_environment()));
    const auto address = application_.next_line();
    ASSERT_TRUE(address) << application_.standard_error();
    token_ = test_support::window_token(*address);
    ready_ = *test_support::host_ready(application_.host_log());
  }

  // A quick recording of `length`, stopped; its id.
  std::string record_quickly(std::chrono::milliseconds length) {
    auto started = call("start_recording", R"({"options":{"microphone":false,"quick":true}})");
    EXPECT_EQ(started.status, 200u) << started.body;
    if (started.status != 200u) return {};
    std::this_thread::sleep_for(length);  // the length of the recording under test
    auto stopped = call("stop_recording", "{}");
    EXPECT_EQ(stopped.status, 200u) << stopped.body;
    return json::parse(started.body)->find("id")->as_string();
  }

  virtual test_support::WaylandDesktopOptions desktop_options() const { return {.width = kWidth, .height = kHeight}; }
  // What the application's environment has besides the desktop's.
  virtual std::map<std::string, std::string> application_environment() const { return {}; }

  test_support::HttpAnswer call(const std::string& command, const std::string& arguments) {
    return test_support::post_json(ready_.port, "/ipc/" + command, "X-Vantorix-Token", token_, arguments);
  }

  // The cursor log of the library's recording; none when it has none or it does not read.
  std::optional<json::Value> recorded_cursor_log() const {
    for (const auto& entry : fs::recursive_directory_iterator(application_.library_root())) {
      if (entry.path().filename() != "cursor.json") continue;
      auto parsed = json::parse(test_support::read_file_text(entry.path()));
      if (parsed) return *parsed;
    }
    return std::nullopt;
  }

  test_support::WaylandDesktop desktop_;
  test_support::TemporaryFolder root_;
  test_support::ApplicationProcess application_{root_.path()};
  std::string token_;
  test_support::HostReady ready_;
};

TEST_F(WaylandRecordingProcessTest, AQuickRecordingHoldsTheWindowAsDrawn) {
  const std::string id = record_quickly(2s);
  ASSERT_FALSE(id.empty());
  // The cursor log of the recorded display. Its samples stay empty on this desktop: the wlroots
  // portal sends no cursor positions (it offers no metadata cursor mode) and a headless seat has
  // no pointer to follow.
  const std::optional<json::Value> cursor_log = recorded_cursor_log();
  ASSERT_TRUE(cursor_log.has_value()) << "no cursor log was written";
  const json::Value* display = cursor_log->find("display");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->find("width")->to_f64(), kWidth);
  EXPECT_EQ(display->find("height")->to_f64(), kHeight);
  ASSERT_NE(cursor_log->find("samples"), nullptr);
  EXPECT_TRUE(cursor_log->find("samples")->is_array());
  auto finished = call("finish_quick_recording", R"({"id":")" + id + R"(","name":"Wayland demo"})");
  ASSERT_EQ(finished.status, 200u) << finished.body;
  const std::string path = json::parse(finished.body)->find("path")->as_string();

  const auto recorded = test_support::read_recorded_pattern(path, kWidth, kHeight);
  ASSERT_EQ(recorded.failure, "");
  EXPECT_EQ(recorded.unreadable, 0);
  EXPECT_GE(recorded.frames.size(), 45u);
  EXPECT_TRUE(std::is_sorted(recorded.frames.begin(), recorded.frames.end()));
  EXPECT_EQ(desktop_.chooser_runs(), 1);
}

TEST_F(WaylandRecordingProcessTest, ADeclinedDialogIsTheRecordersRefusal) {
  desktop_.decline_choices();
  auto started = call("start_recording", R"({"options":{"microphone":false,"quick":true}})");
  EXPECT_EQ(started.status, 400u);
  // The stream start's sentence, with the portal's reason in it.
  EXPECT_TRUE(started.body.starts_with(R"("Could not create the capture stream: )")) << started.body;
  EXPECT_NE(started.body.find("declined"), std::string::npos) << started.body;
  // The application goes on, and records once the person allows it.
  desktop_.accept_choices();
  started = call("start_recording", R"({"options":{"microphone":false,"quick":true}})");
  EXPECT_EQ(started.status, 200u) << started.body;
  EXPECT_EQ(call("stop_recording", "{}").status, 200u);
}

// The person allows the sharing once: the application keeps the portal's token and records again
// after a restart without asking.
TEST_F(WaylandRecordingProcessTest, ThePermissionOutlivesTheApplication) {
  ASSERT_FALSE(record_quickly(500ms).empty());
  EXPECT_EQ(desktop_.chooser_runs(), 1);
  const auto exited = test_support::post_json(ready_.port, "/_host/exit", "X-Vantorix-Control", ready_.control, "{}");
  EXPECT_EQ(exited.status, 204u);
  ASSERT_EQ(application_.wait_for_exit(), 0) << application_.standard_error();

  start_application();
  ASSERT_FALSE(record_quickly(500ms).empty());
  EXPECT_EQ(desktop_.chooser_runs(), 1) << "the restarted application asked again";
}

// Desktops where the portal cannot share the screen at all: the stream start's sentence, with the
// reason, and the application goes on answering.
struct PortalFailureCase {
  const char* name;
  bool relays_screencopy;  // false: the wlroots portal answers Start with an error of its own
  std::map<std::string, std::string> environment;
  const char* reason;  // words of the portal's reason in the sentence
};

void PrintTo(const PortalFailureCase& failure, std::ostream* out) { *out << failure.name; }

class PortalFailureProcessTest : public WaylandRecordingProcessTest,
                                 public ::testing::WithParamInterface<PortalFailureCase> {
 protected:
  test_support::WaylandDesktopOptions desktop_options() const override {
    return {.width = kWidth, .height = kHeight, .relays_screencopy = GetParam().relays_screencopy};
  }
  std::map<std::string, std::string> application_environment() const override { return GetParam().environment; }
};

TEST_P(PortalFailureProcessTest, IsTheStreamStartsSentenceWithTheReason) {
  auto started = call("start_recording", R"({"options":{"microphone":false,"quick":true}})");
  EXPECT_EQ(started.status, 400u);
  EXPECT_TRUE(started.body.starts_with(R"("Could not create the capture stream: )")) << started.body;
  EXPECT_NE(started.body.find(GetParam().reason), std::string::npos) << started.body;
  auto stopped = call("stop_recording", "{}");
  EXPECT_EQ(stopped.status, 400u) << "a failed start left a recording running: " << stopped.body;
}

INSTANTIATE_TEST_SUITE_P(Wayland, PortalFailureProcessTest,
                         ::testing::Values(PortalFailureCase{"PortalAnswersAnError", false, {}, "response 2"},
                                           PortalFailureCase{
                                               "NoSessionBus",
                                               true,
                                               {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"}},
                                               "D-Bus session bus"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaylandRecordingProcessTest, ADisplayUnpluggedMidwayLeavesTheRecordingSoFar) {
  auto started = call("start_recording", R"({"options":{"microphone":false,"quick":true}})");
  ASSERT_EQ(started.status, 200u) << started.body;
  const std::string id = json::parse(started.body)->find("id")->as_string();
  std::this_thread::sleep_for(1500ms);  // recorded before the display goes
  desktop_.sway_command("output HEADLESS-1 disable");
  std::this_thread::sleep_for(1s);  // the recorder meets the end of its stream meanwhile
  auto stopped = call("stop_recording", "{}");
  ASSERT_EQ(stopped.status, 200u) << stopped.body;
  auto finished = call("finish_quick_recording", R"({"id":")" + id + R"(","name":"Unplugged"})");
  ASSERT_EQ(finished.status, 200u) << finished.body;
  const auto recorded =
      test_support::read_recorded_pattern(json::parse(finished.body)->find("path")->as_string(), kWidth, kHeight);
  ASSERT_EQ(recorded.failure, "") << "the recording so far does not play";
  EXPECT_GE(recorded.frames.size(), 30u);
  EXPECT_TRUE(std::is_sorted(recorded.frames.begin(), recorded.frames.end()));
}

// A portal that sends the cursor as metadata (GNOME's, KDE's), here a stand-in sharing a stream
// whose cursor moves sideways along row 200, 7 pixels a frame from x = 100.
class CursorMetadataProcessTest : public WaylandRecordingProcessTest {
 protected:
  test_support::WaylandDesktopOptions desktop_options() const override {
    return {.width = kWidth, .height = kHeight, .sends_cursor_metadata = true};
  }
};

TEST_F(CursorMetadataProcessTest, TheCursorTheStreamReportsFillsTheCursorLog) {
  ASSERT_FALSE(record_quickly(2s).empty());

  const std::optional<json::Value> cursor_log = recorded_cursor_log();
  ASSERT_TRUE(cursor_log.has_value()) << "no cursor log was written";
  const auto& samples = cursor_log->find("samples")->as_array();
  // Two seconds at the log's 30 samples a second.
  EXPECT_GE(samples.size(), 45u);
  double least_x = 1;
  double most_x = 0;
  for (const json::Value& sample : samples) {  // [t_ms, x, y], x and y of the recorded display
    ASSERT_TRUE(sample.is_array());
    ASSERT_EQ(sample.as_array().size(), 3u);
    const double x = sample.as_array()[1].to_f64().value_or(-1);
    const double y = sample.as_array()[2].to_f64().value_or(-1);
    EXPECT_NEAR(y, 200.0 / kHeight, 0.001);
    EXPECT_GE(x, 100.0 / kWidth - 0.001);
    EXPECT_LE(x, (kWidth - 100.0) / kWidth + 0.001);
    least_x = std::min(least_x, x);
    most_x = std::max(most_x, x);
  }
  // Sixty frames of 7 pixels: the log followed the cursor, not one position.
  EXPECT_GT(most_x - least_x, 200.0 / kWidth);
}

}  // namespace
}  // namespace vantorix::recording
