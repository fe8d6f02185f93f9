#include "common/json/json.h"
#include "library/project/project.h"
#include "support/application_process.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace vantorix::recording {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace json = common::json;

// The length ffprobe reads from a file's container; none when it reads none.
std::optional<double> ffprobe_seconds(const fs::path& file) {
  const std::string command = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file.string() + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  char line[128] = {};
  const bool has_line = std::fgets(line, sizeof line, pipe) != nullptr;
  ::pclose(pipe);
  if (!has_line) return std::nullopt;
  try {
    return std::stod(line);
  } catch (const std::exception&) {
    return std::nullopt;  // "N/A": no length
  }
}

// The real application recording a private X display, ended by a signal five seconds into a
// recording and then started again, as after a logout or a crash.
class RecordingSurvivesExit : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto xvfb = test_support::find_program("Xvfb");
    if (!xvfb || !test_support::find_program("ffprobe")) GTEST_SKIP() << "needs Xvfb and ffprobe";
    ASSERT_EQ(display_.start(*xvfb, 640, 480), "");
  }

  // Starts the application and waits until its setup is done; the main window's token.
  std::string start_application() {
    if (!application_.start({{"DISPLAY", display_.display_name()}})) return {};
    const auto address = application_.next_line();
    if (!address) return {};
    return test_support::window_token(*address);
  }

  // A recording five seconds long, then `signal`; the project's folder.
  fs::path record_then(int signal) {
    const std::string token = start_application();
    EXPECT_FALSE(token.empty()) << application_.standard_error();
    const auto ready = test_support::host_ready(application_.host_log());
    EXPECT_TRUE(ready);
    if (token.empty() || !ready) return {};
    const auto started = test_support::post_json(ready->port, "/ipc/start_recording", "X-Vantorix-Token", token,
                                                 R"({"options":{"microphone":false}})");
    EXPECT_EQ(started.status, 200u) << started.body;
    auto project = json::parse(started.body);
    if (!project || project->find("dir") == nullptr) return {};
    std::this_thread::sleep_for(5s);  // the length of the recording under test
    EXPECT_TRUE(application_.signal(signal));
    (void)application_.wait_for_exit();
    return fs::path(project->find("dir")->as_string());
  }

  // The project as the next start leaves it.
  std::optional<library::Project> after_restart(const fs::path& folder) {
    if (start_application().empty()) return std::nullopt;
    auto project = json::from_text<library::Project>(test_support::read_file_text(folder / "project.json"));
    if (!project) return std::nullopt;
    return *project;
  }

  test_support::XvfbServer display_;
  test_support::TemporaryFolder root_;
  test_support::ApplicationProcess application_{root_.path()};
};

TEST_F(RecordingSurvivesExit, AKilledRecordingIsReadyAtTheNextStartWithWhatWasWritten) {
  const fs::path folder = record_then(SIGKILL);
  ASSERT_FALSE(folder.empty());
  const auto project = after_restart(folder);
  ASSERT_TRUE(project) << application_.standard_error();
  EXPECT_EQ(project->status, library::kStatusReady) << project->failure.value_or("");
  const auto seconds = ffprobe_seconds(folder / "screen.mp4");
  ASSERT_TRUE(seconds);
  EXPECT_GE(*seconds, 3.0);
  EXPECT_NEAR(static_cast<double>(project->duration_ms), *seconds * 1000, 50);
}

TEST_F(RecordingSurvivesExit, ATerminatedRecordingKeepsItsWholeLength) {
  const fs::path folder = record_then(SIGTERM);
  ASSERT_FALSE(folder.empty());
  // The exit path finished the file before the process ended.
  const auto before_restart = ffprobe_seconds(folder / "screen.mp4");
  ASSERT_TRUE(before_restart);
  EXPECT_NEAR(*before_restart, 5.0, 1.0);
  const auto project = after_restart(folder);
  ASSERT_TRUE(project) << application_.standard_error();
  EXPECT_EQ(project->status, library::kStatusReady) << project->failure.value_or("");
  EXPECT_NEAR(static_cast<double>(project->duration_ms), *before_restart * 1000, 50);
}

}  // namespace
}  // namespace vantorix::recording
