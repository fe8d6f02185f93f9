#include "library/project/project.h"
#include "library/project/project_store.h"
#include "platform/fake/fake_trash.h"
#include "platform/linux/ffmpeg_media_files.h"
#include "platform/linux/x11_key_events.h"
#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_screen_capture.h"
#include "recording/pause_resume.h"
#include "recording/quick_recording.h"
#include "recording/start_recording.h"
#include "recording/stop_recording.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::recording {
namespace {

namespace fs = std::filesystem;
using test_support::output_of;
using namespace std::chrono_literals;

// What a command printed, run with DISPLAY set; the paths in it are the test's own.

// Recordings of a private X display through the real capture, keyboard and copy, driven by the
// recorder's own commands, with xdotool as the user.
class X11PausesAndKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool", "xev", "xprop", "ffmpeg", "ffprobe"}) {
      if (!test_support::find_program(program)) GTEST_SKIP() << "needs " << program;
    }
    ASSERT_EQ(display_.start(*test_support::find_program("Xvfb"), 640, 480), "");
    fs::create_directories(root());
    fs::create_directories(folder_.path() / "trash");
    services_.capture = std::make_shared<platform::linux::X11ScreenCapture>(
        platform::linux::X11StreamOptions{.display_name = display_.display_name()});
    services_.pointer = std::make_shared<platform::linux::X11Pointer>(display_.display_name());
    services_.keys = std::make_shared<platform::linux::X11KeyEvents>(display_.display_name());
    services_.media = std::make_shared<platform::linux::FfmpegMediaFiles>();
  }

  fs::path root() const { return folder_.path() / "Vantorix"; }
  std::string in_display(const std::string& command) const {
    return "DISPLAY=" + display_.display_name() + " " + command + " 2>/dev/null";
  }
  void xdotool(const std::string& arguments) { (void)output_of(in_display("xdotool " + arguments)); }

  // A white window over the whole display, owned by another process as far as the capture can
  // tell, so that a pause hides it and nothing else does.
  void cover_the_display_with_a_window() {
    // xev reports every event it sees on its standard output, which the test does not want.
    ASSERT_TRUE(window_.start(
        {"/bin/sh", "-c",
         "exec env DISPLAY=" + display_.display_name() + " xev -geometry 640x480+0+0 -name covering >/dev/null"}));
    std::string id;
    for (int attempt = 0; attempt < 100 && id.empty(); ++attempt) {
      id = output_of(in_display("xdotool search --name covering"));
      if (id.empty()) std::this_thread::sleep_for(50ms);  // until the window exists
    }
    ASSERT_FALSE(id.empty()) << "the covering window did not appear";
    id = id.substr(0, id.find('\n'));
    (void)output_of(in_display("xprop -id " + id + " -f _NET_WM_PID 32c -set _NET_WM_PID 4242"));
  }

  std::string start(StartOptions options, std::optional<settings::KeystrokeSettings> keys = std::nullopt) {
    auto entry = start_recording(recorder_, library_, services_, std::move(options), keys);
    EXPECT_TRUE(entry.has_value()) << entry.error().display();
    return entry ? entry->project.id : std::string();
  }

  library::Project stop() {
    auto stopped = stop_recording(recorder_, library_, services_);
    EXPECT_TRUE(stopped.has_value()) << stopped.error().display();
    return stopped ? stopped->project : library::Project{};
  }

  test_support::XvfbServer display_;
  test_support::ChildProcess window_;
  test_support::TemporaryFolder folder_;
  library::Library library_{root(), std::make_shared<platform::fake::FakeTrash>(folder_.path() / "trash")};
  CaptureServices services_;
  common::Guarded<Recorder> recorder_;
};

TEST_F(X11PausesAndKeysTest, APauseOfASecondIsOnePausedRangeOfThatLength) {
  start({.microphone = false});
  std::this_thread::sleep_for(700ms);  // recorded before the pause
  ASSERT_TRUE(pause_recording(recorder_, services_).has_value());
  const auto paused_at = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(1s);  // the length of the pause under test
  ASSERT_TRUE(resume_recording(recorder_).has_value());
  const auto pause_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - paused_at);
  std::this_thread::sleep_for(700ms);  // recorded after it
  const library::Project project = stop();
  ASSERT_EQ(project.paused_ranges.size(), 1u);
  const auto& range = project.paused_ranges[0];
  EXPECT_NEAR(static_cast<double>(range.end_ms - range.start_ms), static_cast<double>(pause_ms.count()), 150);
  EXPECT_GT(range.start_ms, 500u);
  EXPECT_LT(range.end_ms, project.duration_ms);
}

TEST_F(X11PausesAndKeysTest, KeysReachTheLogWithTheirLabelsExceptWhilePaused) {
  const std::string id =
      start({.microphone = false}, settings::KeystrokeSettings{.capture = settings::KeyCapture::All, .style = {}});
  xdotool("key Return");
  xdotool("key ctrl+c");
  xdotool("key super+shift+4");
  xdotool("key F5");
  xdotool("type a");  // typed text: nothing says the focus is no password field here
  ASSERT_TRUE(pause_recording(recorder_, services_).has_value());
  xdotool("key Tab");
  ASSERT_TRUE(resume_recording(recorder_).has_value());
  xdotool("key shift+Up");
  std::this_thread::sleep_for(300ms);  // the key log takes the last press from the server
  const library::Project project = stop();
  ASSERT_EQ(project.files.keys, "keys.json");
  const std::string keys = test_support::read_file_text(root() / (id + ".vantorix") / "keys.json");
  std::vector<std::string> labels;
  auto parsed = common::json::parse(keys);
  ASSERT_TRUE(parsed.has_value()) << keys;
  for (const auto& event : parsed->find("events")->as_array()) labels.push_back(event.find("label")->as_string());
  EXPECT_EQ(labels, (std::vector<std::string>{"Enter", "Ctrl+C", "Super+Shift+4", "F5", "Shift+↑"})) << keys;
  EXPECT_EQ(fs::status(root() / (id + ".vantorix") / "keys.json").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(X11PausesAndKeysTest, AQuickRecordingCutsItsPauseOut) {
  cover_the_display_with_a_window();
  const std::string id = start({.microphone = false, .quick = true});
  std::this_thread::sleep_for(1s);  // recorded before the pause
  ASSERT_TRUE(pause_recording(recorder_, services_).has_value());
  std::this_thread::sleep_for(1s);  // the pause, black in the recording
  ASSERT_TRUE(resume_recording(recorder_).has_value());
  std::this_thread::sleep_for(1s);  // recorded after it
  const library::Project project = stop();
  ASSERT_EQ(project.paused_ranges.size(), 1u);

  auto quick = finish_quick_recording(library_, *services_.media, id, "Quick take");
  ASSERT_TRUE(quick.has_value()) << quick.error().display();
  std::uint64_t kept_ms = 0;
  for (const auto& [start, end] : kept_ranges(project.duration_ms, project.paused_ranges)) kept_ms += end - start;
  const std::string seconds =
      output_of("ffprobe -v error -show_entries format=duration -of csv=p=0 '" + quick->path + "'");
  ASSERT_FALSE(seconds.empty());
  // Within a frame of the kept length (30 frames a second), and a frame for the rounding of each end.
  EXPECT_NEAR(std::stod(seconds) * 1000, static_cast<double>(kept_ms), 70);
  // Of the recording itself, the pause is black; of the cut, nothing is.
  const auto black_in = [&](const std::string& file) {
    return output_of("ffmpeg -hide_banner -nostats -i '" + file +
                     "' -vf blackdetect=d=0:pix_th=0.10 -an -f null - 2>&1 | grep -c black_start");
  };
  EXPECT_NE(black_in((root() / (id + ".vantorix") / "screen.mp4").string()), "0\n");
  EXPECT_EQ(black_in(quick->path), "0\n");
}

}  // namespace
}  // namespace vantorix::recording
