/*
 * Records a session on a private X server and checks both the events in the capture file and the
 * pixels of the step images. SetUp starts the server, puts up a target window and builds a
 * SopCapture on the real X11 input, pointer and screen layers, with fakes for accessibility,
 * permissions and trash. The test then acts through xdotool, and waits after each action until the
 * capture has taken it in, because input arrives on its own time. Only when the capture has been
 * ended are its file and images compared.
 */
#include "platform/fake/fake_accessibility.h"
#include "platform/fake/fake_input_monitoring.h"
#include "platform/fake/fake_trash.h"
#include "platform/linux/x11_key_events.h"
#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_screen_capture.h"
#include "sop/session/capture_finish.h"
#include "sop/session/session_start.h"
#include "sop/session/sop_capture.h"
#include "support/child_process.h"
#include "support/sop_session_fixture.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;
using test_support::output_of;
using namespace std::chrono_literals;

// The real listener, telling the test how many button events it has passed on, so a drag can wait
// for its press to be heard before it moves (raw button events carry no position: the layer asks
// the server where the pointer is as it handles each one).
class HeardButtons final : public platform::KeyEvents {
 public:
  explicit HeardButtons(std::shared_ptr<platform::KeyEvents> real) : real_(std::move(real)) {}

  void listen(std::stop_token stop, const std::function<void(bool)>& ready,
              const std::function<void(const platform::KeyPress&)>& on_press) override {
    // Passed on without counting; only the buttons reported through listen_input are counted.
    real_->listen(stop, ready, on_press);
  }
  void listen_input(std::stop_token stop, bool with_keys, const std::function<void(platform::InputListening)>& ready,
                    const platform::InputHandlers& handlers) override {
    // The handlers come in as const, so a copy is changed. The new on_button holds the original by
    // value and this by pointer, so the object has to outlive the listening.
    platform::InputHandlers counted = handlers;
    counted.on_button = [this, on_button = handlers.on_button](const platform::ButtonEvent& event) {
      // The real handler runs first and the count goes up after it. Once the count is reached, the
      // pointer's position for that event has been read and the pointer may move on.
      on_button(event);
      heard_.fetch_add(1);
    };
    real_->listen_input(stop, with_keys, ready, counted);
  }
  platform::FocusedField focused_field() override { return real_->focused_field(); }

  bool wait_until_heard(int count) const {
    // Gives up after 400 waits of 25 ms, about 10 s. The count is read again afterwards, since the
    // event may arrive during the last wait.
    for (int attempt = 0; attempt < 400 && heard_.load() < count; ++attempt) std::this_thread::sleep_for(25ms);
    return heard_.load() >= count;
  }

 private:
  std::shared_ptr<platform::KeyEvents> real_;
  std::atomic<int> heard_{0};
};

// A capture of a private X display through the real input, frame and still layers, with xdotool as
// the user and a white window of another process to click on. The step images are kept in memory.
class X11SopCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A machine without these programs skips the test instead of failing it. Skipping in SetUp
    // also keeps the test body from running.
    for (const char* program : {"Xvfb", "xdotool", "xev", "xprop"}) {
      if (!test_support::find_program(program)) GTEST_SKIP() << "needs " << program;
    }
    // start gives back an error text, which is empty when the server is up.
    ASSERT_EQ(display_.start(*test_support::find_program("Xvfb"), 640, 480), "");
    // exec makes the shell become the window's program, so the child process held here is that
    // program and not a shell around it. The window covers x from 100 to 300 and y from 100 to
    // 250, which the clicks and pixel checks below rely on.
    ASSERT_TRUE(window_.start(
        {"/bin/sh", "-c",
         "exec env DISPLAY=" + display_.display_name() + " xev -geometry 200x150+100+100 -name target >/dev/null"}));
    std::string id;
    for (int attempt = 0; attempt < 100 && id.empty(); ++attempt) {
      id = output_of(in_display("xdotool search --name target"));
      if (id.empty()) std::this_thread::sleep_for(50ms);  // until the window exists
    }
    ASSERT_FALSE(id.empty()) << "the window did not appear";
    // The search can print several ids, one to a line; the first is used.
    id = id.substr(0, id.find('\n'));
    window_id_ = id;
    (void)output_of(in_display("xprop -id " + id + " -f _NET_WM_PID 32c -set _NET_WM_PID 4242"));

    fs::create_directories(folder_.path() / "trash");
    input_ = std::make_shared<HeardButtons>(std::make_shared<platform::linux::X11KeyEvents>(display_.display_name()));
    auto services = std::make_shared<SopServices>();
    services->capture = std::make_shared<platform::linux::X11ScreenCapture>(
        platform::linux::X11StreamOptions{.display_name = display_.display_name()});
    services->pointer = std::make_shared<platform::linux::X11Pointer>(display_.display_name());
    services->input = input_;
    auto monitoring = std::make_shared<platform::fake::FakeInputMonitoring>();
    monitoring->set_access(true);
    services->input_monitoring = monitoring;
    auto accessibility = std::make_shared<platform::fake::FakeAccessibility>();
    // Accessibility is refused, so the capture has to make its steps from input events and
    // screenshots alone.
    accessibility->set_allowed(false);
    services->accessibility = accessibility;
    services->trash = std::make_shared<platform::fake::FakeTrash>(folder_.path() / "trash");
    services->write_png = [this](const fs::path& path, std::uint32_t width, std::uint32_t height,
                                 std::span<const std::uint8_t> rgba) -> common::Result<void> {
      std::lock_guard lock(mutex_);
      // The file name without its extension is the asset id, under which pixel() looks the image
      // up. The lock is needed because images may be written on another thread than the test's.
      images_[path.stem().string()] = platform::Image{width, height, {rgba.begin(), rgba.end()}};
      return {};
    };
    services->recognize_text = [](std::span<const std::uint8_t>) -> common::Result<RecognizedText> {
      return RecognizedText{};
    };
    sop_ = std::make_unique<SopCapture>(folder_.path() / "sop-capture.json", folder_.path() / "sops",
                                        settings::SopSettings{}, host_, services);
  }

  std::string in_display(const std::string& command) const {
    return "DISPLAY=" + display_.display_name() + " " + command + " 2>/dev/null";
  }
  // The output is ignored and errors are discarded; a command that did nothing shows up in the
  // wait that follows it.
  void xdotool(const std::string& arguments) { (void)output_of(in_display("xdotool " + arguments)); }
  // Looks at the counted steps, which can be fewer than the events, for up to about 10 s.
  bool wait_for_steps(std::uint64_t count) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      if (sop_capture_state(*sop_).step_count >= count) return true;
      std::this_thread::sleep_for(25ms);
    }
    return false;
  }
  // A drag changes the step its press made, so the step count alone can't tell when the release
  // has been handled. The type of the last event can.
  bool wait_for_last_event(CaptureEventType type) {
    for (int attempt = 0; attempt < 400; ++attempt) {
      const SopCaptureState state = sop_capture_state(*sop_);
      if (!state.events.empty() && state.events.back().type == type) return true;
      std::this_thread::sleep_for(25ms);
    }
    return false;
  }
  // The RGB of the step image of `asset_id` at a pixel.
  std::array<std::uint8_t, 3> pixel(const std::string& asset_id, std::uint32_t x, std::uint32_t y) {
    std::lock_guard lock(mutex_);
    const platform::Image& image = images_.at(asset_id);
    // Rows follow each other with four bytes per pixel, so in a 640 wide image the pixel (150,
    // 150) starts at (150 × 640 + 150) × 4 = 384600. The lookup above throws if no image was
    // written for the id.
    const std::uint8_t* p = image.rgba.data() + (std::size_t{y} * image.width + x) * 4;
    return {p[0], p[1], p[2]};
  }

  test_support::XvfbServer display_;
  test_support::ChildProcess window_;
  std::string window_id_;
  test_support::TemporaryFolder folder_;
  std::shared_ptr<testing::RecordingHost> host_ = std::make_shared<testing::RecordingHost>();
  std::shared_ptr<HeardButtons> input_;
  std::mutex mutex_;
  std::map<std::string, platform::Image> images_;
  // Declared last and so destroyed first: its services write into images_ under mutex_, and its
  // input and screen layers use the display, so all of these must still exist while it shuts down.
  std::unique_ptr<SopCapture> sop_;
};

TEST_F(X11SopCaptureTest, ClicksDragsKeysAndPausesBecomeTheStepsTheyShould) {
  auto started = start_sop_capture(*sop_, true);
  ASSERT_TRUE(started) << started.error().display();
  EXPECT_TRUE(started->typing) << "raw key events are heard";
  xdotool("mousemove 150 150 click 1");
  ASSERT_TRUE(wait_for_steps(1));
  // The window moves before the next click: its screenshot shows the screen as it is then.
  xdotool("windowmove " + window_id_ + " 300 250");
  // Gives the screen capture time to see the window in its new place before the next click asks
  // for an image.
  std::this_thread::sleep_for(300ms);
  // The moved window starts at (300, 250), so this point is inside it. A delay of 60 ms is short
  // enough for the two clicks to become one double click.
  xdotool("mousemove 350 300 click --repeat 2 --delay 60 1");
  ASSERT_TRUE(wait_for_steps(2));
  xdotool("mousemove 120 120 mousedown 1");
  // The click gives 2 button events, the double click 4 and this press 1, so 7 in all. Moving
  // before the press is handled would place the start of the drag at the wrong point.
  ASSERT_TRUE(input_->wait_until_heard(7)) << "a click, a double click, then the drag's press";
  // The release is 80 points across and 100 down from the press, about 128 in all and so well past
  // a click. The short sleep lets the move arrive before the button goes up.
  xdotool("mousemove 200 220 sleep 0.1 mouseup 1");
  ASSERT_TRUE(wait_for_steps(3));
  // A pause forgets the press, so the release must be handled before it.
  ASSERT_TRUE(wait_for_last_event(CaptureEventType::Drag));
  ASSERT_TRUE(pause_sop_capture(*sop_, true));
  // The click and the x come during the pause, and neither may show up in the events compared
  // below.
  xdotool("mousemove 160 160 click 1");
  xdotool("type x");
  ASSERT_TRUE(pause_sop_capture(*sop_, false));
  xdotool("type ab");
  xdotool("key Return");
  // The typing is the fourth counted step. The Return joins it and leaves the count at 4, so no
  // further count can be waited for.
  ASSERT_TRUE(wait_for_steps(4));
  std::this_thread::sleep_for(300ms);  // the Return merges into the typing after its step was counted
  auto id = open_captured_sop(*sop_);
  ASSERT_TRUE(id) << id.error().display();
  ASSERT_TRUE(id->has_value());
  auto file = read_sop_capture(folder_.path() / "sops" / **id);
  ASSERT_TRUE(file) << file.error().display();
  std::vector<std::string> kinds;
  for (const CaptureEvent& event : file->events) {
    kinds.push_back(std::string(json::Codec<CaptureEventType>::text_of(event.type)) +
                    (event.value ? ":" + *event.value : ""));
  }
  // Five events for four counted steps, as the Return has an event of its own. The typing has no
  // value, because no field is known without accessibility.
  EXPECT_EQ(kinds, (std::vector<std::string>{"click", "double_click", "drag", "type", "key:Enter"}));
  ASSERT_TRUE(file->events[0].screenshot);
  const std::string first = file->events[0].screenshot->asset_id;
  // The window still covered (150, 150) at the first click, while (20, 20) lies outside it on the
  // bare desktop.
  EXPECT_EQ(pixel(first, 150, 150), (std::array<std::uint8_t, 3>{255, 255, 255})) << "the window under the click";
  EXPECT_EQ(pixel(first, 20, 20), (std::array<std::uint8_t, 3>{0, 0, 0})) << "the empty desktop beside it";
  EXPECT_EQ(file->events[0].point, (Point{150, 150}));
  ASSERT_TRUE(file->events[1].screenshot);
  const std::string second = file->events[1].screenshot->asset_id;
  EXPECT_EQ(pixel(second, 350, 300), (std::array<std::uint8_t, 3>{255, 255, 255})) << "the window where it moved";
  // The same point was white in the first image. Black here shows that the second image was taken
  // after the move and is not an older frame used again.
  EXPECT_EQ(pixel(second, 150, 150), (std::array<std::uint8_t, 3>{0, 0, 0})) << "where it was";
  EXPECT_EQ(file->capture.displays.size(), 1u);
}

}  // namespace
}  // namespace vantorix::sop
