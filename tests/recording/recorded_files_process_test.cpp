/*
 * Runs the application as a child process on a virtual X display and drives it over HTTP. call()
 * posts a command and returns its answer, while host_line() waits for what the application writes
 * to its host log, such as a clipboard write or a request for a file panel. Saving needs both at
 * once: the test finds the panel request in the log, answers it on a separate control route, and
 * then gets the reply to the save command.
 */
#include "common/json/json.h"
#include "support/application_process.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <string>
#include <thread>

namespace vantorix::recording {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace json = common::json;

// Goes through the JSON library so that quotes and backslashes in a path are escaped, which
// joining strings would not do.
std::string object_of(std::initializer_list<std::pair<const char*, json::Value>> members) {
  json::Value object = json::Value::object();
  for (const auto& [key, value] : members) object.set(key, value);
  return json::to_compact(object);
}

// The real application on a private X display: a quick recording made, finished, copied and
// saved through its commands, with the test as the desktop that answers the file panel.
class RecordedFilesProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto xvfb = test_support::find_program("Xvfb");
    if (!xvfb) GTEST_SKIP() << "needs Xvfb";
    // The order matters: the display must run before the application is given its name, the
    // application's first line of output carries the window token, and its host log gives the port
    // and control key that later requests use.
    ASSERT_EQ(display_.start(*xvfb, 640, 480), "");
    ASSERT_TRUE(application_.start({{"DISPLAY", display_.display_name()}}));
    const auto address = application_.next_line();
    ASSERT_TRUE(address) << application_.standard_error();
    token_ = test_support::window_token(*address);
    ready_ = *test_support::host_ready(application_.host_log());
  }

  test_support::HttpAnswer call(const std::string& command, const std::string& arguments) {
    return test_support::post_json(ready_.port, "/ipc/" + command, "X-Vantorix-Token", token_, arguments);
  }

  // The first host-log line whose "op" is `op`, waited for up to 30 s.
  std::optional<json::Value> host_line(std::string_view op) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
      const std::string log = test_support::read_file_text(application_.host_log());
      // The whole log is read again on each pass and the first match wins, so a second line with
      // the same op would not be returned. A last line without its newline may be half written and
      // waits for the next pass; a line that does not parse is skipped.
      for (std::size_t at = 0; at < log.size();) {
        const std::size_t end = log.find('\n', at);
        if (end == std::string::npos) break;
        auto line = json::parse(std::string_view(log).substr(at, end - at));
        if (line && line->find("op") != nullptr && line->find("op")->as_string() == op) return *line;
        at = end + 1;
      }
      std::this_thread::sleep_for(50ms);  // until the host writes the line
    }
    return std::nullopt;
  }

  // Members are destroyed in reverse order, so the application goes before the folder and the
  // display it uses.
  test_support::XvfbServer display_;
  test_support::TemporaryFolder root_;
  test_support::ApplicationProcess application_{root_.path()};
  std::string token_;
  test_support::HostReady ready_;
};

TEST_F(RecordedFilesProcessTest, AQuickRecordingIsCopiedAndSavedWhereThePanelSays) {
  auto started = call("start_recording", R"({"options":{"microphone":false,"quick":true}})");
  ASSERT_EQ(started.status, 200u) << started.body;
  const std::string id = json::parse(started.body)->find("id")->as_string();
  std::this_thread::sleep_for(1500ms);  // the length of the recording under test
  auto stopped = call("stop_recording", "{}");
  ASSERT_EQ(stopped.status, 200u) << stopped.body;
  auto finished = call("finish_quick_recording", R"({"id":")" + id + R"(","name":"Team demo"})");
  ASSERT_EQ(finished.status, 200u) << finished.body;
  const std::string path = json::parse(finished.body)->find("path")->as_string();
  EXPECT_TRUE(path.ends_with("/exports/Team-demo.mp4")) << path;

  auto copied = call("copy_file", object_of({{"path", json::Value(path)}}));
  EXPECT_EQ(copied.status, 200u) << copied.body;
  const auto clipboard = host_line("clipboard");
  ASSERT_TRUE(clipboard);
  EXPECT_EQ(clipboard->find("files")->as_array().at(0).as_string(), fs::canonical(path).string());

  const fs::path chosen = root_.path() / "Saved copy.mp4";
  // The save command does not answer until the panel does, so it runs on its own thread. A
  // deferred call would start only at get(), and host_line() would wait its 30 s for a panel that
  // had not been asked for.
  auto saved = std::async(std::launch::async, [&] {
    return call("save_file_as", object_of({{"path", json::Value(path)}, {"suggested", json::Value(std::string("Copy"))}}));
  });
  const auto panel = host_line("dialog");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->find("proposedName")->as_string(), "Copy.mp4");
  // This plays the desktop's side, so it carries the control key instead of the window token that
  // call() sends.
  const auto answered = test_support::post_json(
      ready_.port, "/_host/dialog-answer", "X-Vantorix-Control", ready_.control,
      object_of({{"paths", json::Value::array({json::Value(chosen.string())})}}));
  EXPECT_EQ(answered.status, 204u) << answered.body;
  const auto reply = saved.get();
  ASSERT_EQ(reply.status, 200u) << reply.body;
  EXPECT_EQ(reply.body, json::to_compact(json::Value(chosen.string())));
  EXPECT_EQ(test_support::read_file_text(chosen), test_support::read_file_text(path));

  // Outside the library nothing is shown or written.
  auto refused = call("save_file_as", R"({"path":"/etc/hostname","suggested":null})");
  EXPECT_EQ(refused.status, 400u);
  EXPECT_EQ(refused.body, R"("Not a Vantorix recording")");
}

}  // namespace
}  // namespace vantorix::recording
