// A screenshot of a 1920 × 1080 display that shows a photograph-like picture and a panel of text,
// taken by the screenshot command (capture, PNG file in the screenshot folder, card on the stack)
// and, on the same display in the same run, by scrot. Both are measured by wall time from the
// request to the PNG on disk, alternately, several rounds each. Targets: at most half of scrot's
// median time, with a file at most 1.3 times the size of scrot's.
#include "platform/linux/x11_pointer.h"
#include "platform/linux/x11_screen_capture.h"
#include "platform/linux/xcb_handles.h"
#include "screenshots/capture/take_screenshot.h"
#include "support/child_process.h"
#include "support/temporary_folder.h"
#include "support/xvfb_server.h"

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace platform = vantorix::platform;
namespace linux = vantorix::platform::linux;
namespace screenshots = vantorix::screenshots;
namespace test_support = vantorix::test_support;

// The Xvfb screen and the picture drawn on its root window both take this size, so the picture
// reaches every edge.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// An odd count, so that the median is a round really measured: of nine, the fifth fastest.
constexpr int kRounds = 9;
constexpr int kTextTop = 700;

// The stack of a run without windows: nothing to show the cards in.
class WindowlessDesktop final : public screenshots::StackDesktop {
 public:
  WindowlessDesktop(platform::ScreenCapture& capture, platform::Pointer& pointer)
      : capture_(capture), pointer_(pointer) {}
  platform::ScreenCapture& capture() override { return capture_; }
  platform::Pointer& pointer() override { return pointer_; }
  bool is_main_thread() const override { return true; }
  // Runs the work on the calling thread before returning, in keeping with is_main_thread: nothing
  // waits in a queue, and work posted while a screenshot is taken counts in its time.
  void post_main(std::function<void(StackDesktop&)> work) override { work(*this); }
  void emit_stack_changed(const vantorix::settings::CaptureStackChanged&) override {}
  void emit_recent_captures_changed() override {}
  bool window_exists() override { return exists_; }
  // Ignores the frame and only notes that a window now exists, so that window_exists agrees with
  // the calls made until destroy_window.
  vantorix::common::Result<void> create_window(const screenshots::StackWindowFrame&) override {
    exists_ = true;
    return {};
  }
  void place_window(const screenshots::StackWindowFrame&) override {}
  void order_window_front() override {}
  void destroy_window() override { exists_ = false; }

 private:
  // Borrowed, not owned: both must outlive the desktop, so the benchmark declares them before it.
  platform::ScreenCapture& capture_;
  platform::Pointer& pointer_;
  bool exists_ = false;
};

// Smooth colour fields with fine grain, as a photograph has, above a white panel of dark text.
void draw_content(xcb_connection_t* c, const xcb_screen_t* screen) {
  // A fixed seed gives the same grain on every run with the same standard library, which keeps
  // file sizes comparable between runs.
  std::mt19937 random(7);
  std::normal_distribution<double> grain(0, 6);
  // 32 rows of 1920 four-byte pixels are 245,760 bytes, which still fits the 262,140 bytes of a
  // core X11 request; the whole picture would not.
  constexpr int kStrip = 32;
  std::vector<std::uint8_t> strip(std::size_t{kWidth} * kStrip * 4);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, screen->root, 0, nullptr);
  for (int top = 0; top < kTextTop; top += kStrip) {
    for (int y = 0; y < kStrip; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const double fy = top + y;
        // Each channel draws its own grain, so neighbouring pixels differ in colour as well as
        // brightness and the PNG encoders can't profit from flat areas.
        const double r = 128 + 90 * std::sin(x / 210.0) * std::cos(fy / 170.0) + grain(random);
        const double g = 110 + 70 * std::sin((x + fy) / 260.0) + grain(random);
        const double b = 140 + 80 * std::cos(x / 330.0 - fy / 120.0) + grain(random);
        std::uint8_t* p = strip.data() + (std::size_t(y) * kWidth + x) * 4;
        // Bytes go blue, green, red, unused. The waves alone stay within 38 to 220, but the normal
        // distribution has no bounds, and converting a double outside a byte's range is undefined,
        // hence the clamp.
        p[0] = static_cast<std::uint8_t>(std::clamp(b, 0.0, 255.0));
        p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0, 255.0));
        p[2] = static_cast<std::uint8_t>(std::clamp(r, 0.0, 255.0));
        p[3] = 0;
      }
    }
    // The last strip starts at row 672 and reaches row 703, four rows into the panel; the white
    // fill must therefore come after the strips.
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, gc, kWidth, kStrip, 0, static_cast<std::int16_t>(top), 0,
                  24, static_cast<std::uint32_t>(strip.size()), strip.data());
  }
  const std::uint32_t white = 0xFFFFFF;
  xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &white);
  const xcb_rectangle_t panel{0, kTextTop, kWidth, kHeight - kTextTop};
  xcb_poly_fill_rectangle(c, screen->root, gc, 1, &panel);
  const xcb_font_t font = xcb_generate_id(c);
  xcb_open_font(c, font, 5, "fixed");
  // The values must stand in the order of their mask bits, lowest first: foreground, background,
  // font.
  const std::uint32_t ink[] = {0x202020, 0xFFFFFF, font};
  xcb_change_gc(c, gc, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, ink);
  const std::string line = "Quarterly report: revenue grew 12% while costs held steady; see the appendix for details.";
  // Baselines run from 720 to 1056 in steps of 16 and columns start at 10, 630 and 1250: 22 rows
  // of three, 66 strings. The protocol holds a string's length in one byte, so the text may have
  // at most 255 characters; it has 89.
  for (int y = kTextTop + 20; y < kHeight - 10; y += 16) {
    for (int x = 10; x < kWidth - 600; x += 620) {
      xcb_image_text_8(c, static_cast<std::uint8_t>(line.size()), screen->root, gc, static_cast<std::int16_t>(x),
                       static_cast<std::int16_t>(y), line.c_str());
    }
  }
  xcb_close_font(c, font);
  xcb_free_gc(c, gc);
  // The requests above may still sit in the client's buffer. Waiting for any reply sends them and,
  // as the server answers a connection in order, returns only once the drawing is done; otherwise
  // the first round could capture an unfinished screen.
  linux::Reply<xcb_get_input_focus_reply_t> synced(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Sorts its own copy, so the caller's rounds keep their order. Needs at least one value; of an
// even count it takes the upper of the two middle ones.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_ScreenshotAgainstScrot(benchmark::State& state) {
  const auto xvfb = test_support::find_program("Xvfb");
  const auto scrot = test_support::find_program("scrot");
  if (!xvfb || !scrot) {
    state.SkipWithError("Xvfb and scrot are needed (Debian packages xvfb and scrot: scripts/install_deps.sh --bench)");
    return;
  }
  test_support::XvfbServer server;
  if (const std::string failed = server.start(*xvfb, kWidth, kHeight); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    return;
  }
  // scrot gets no display on its command line and finds the server through this variable. It is
  // set for the whole process and stays set afterwards.
  setenv("DISPLAY", server.display_name().c_str(), 1);
  // Stays open until the benchmark returns: by default an X server resets when its last client
  // leaves, and the drawing would go with it.
  linux::ConnectionHandle connection(xcb_connect(server.display_name().c_str(), nullptr));
  draw_content(connection.get(), xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data);

  test_support::TemporaryFolder folder;
  linux::X11ScreenCapture capture({.display_name = server.display_name()});
  linux::X11Pointer pointer(server.display_name());
  WindowlessDesktop desktop(capture, pointer);
  auto stack = screenshots::CaptureStack::load(folder.path() / "data");
  std::vector<double> ours, theirs;
  // Each round overwrites these, so the size ratio compares the files of the last round; the
  // screen is the same in all of them.
  std::uintmax_t our_size = 0, their_size = 0;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      auto started = std::chrono::steady_clock::now();
      auto saved = screenshots::take_screenshot(folder.path() / "Screenshots", stack, desktop, std::nullopt, "Shot");
      // The time is taken before the result is checked, so neither the check nor the file's
      // removal counts.
      ours.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      if (!saved) {
        state.SkipWithError(saved.error().display().c_str());
        return;
      }
      our_size = fs::file_size(saved->path);
      fs::remove(saved->path);

      const fs::path theirs_file = folder.path() / "scrot.png";
      // The clock starts before the process does, so scrot's figure holds its start and exit,
      // while our command runs inside this process.
      started = std::chrono::steady_clock::now();
      test_support::ChildProcess process;
      process.start({*scrot, "--overwrite", "--silent", theirs_file.string()});
      const auto exit = process.wait_for_exit();
      theirs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      if (!exit || exit->exit_code != 0) {
        state.SkipWithError("scrot failed");
        return;
      }
      their_size = fs::file_size(theirs_file);
      fs::remove(theirs_file);
    }
  }
  // A ratio of the two medians, not a median of each round's ratio: 60 ms against 150 ms gives
  // 0.40, under the 0.5 target.
  const double time_ratio = median(ours) / median(theirs);
  const double size_ratio = static_cast<double>(our_size) / static_cast<double>(their_size);
  state.counters["ours_ms"] = median(ours) * 1000;
  state.counters["scrot_ms"] = median(theirs) * 1000;
  state.counters["time_ratio"] = time_ratio;
  state.counters["ours_kb"] = static_cast<double>(our_size) / 1024;
  state.counters["scrot_kb"] = static_cast<double>(their_size) / 1024;
  state.counters["size_ratio"] = size_ratio;
  // A missed target only shows in this line and the counters; it doesn't fail the benchmark.
  std::printf(
      "screenshot: %.1f ms (scrot %.1f ms), time ratio %.2f (target <= 0.5); %.0f KiB (scrot %.0f KiB), "
      "size ratio %.2f (target <= 1.3): %s\n",
      median(ours) * 1000, median(theirs) * 1000, time_ratio, our_size / 1024.0, their_size / 1024.0, size_ratio,
      time_ratio <= 0.5 && size_ratio <= 1.3 ? "met" : "NOT MET");
}
// One iteration, since the rounds repeat inside it. Real time, because scrot's work is done in
// another process and is absent from this one's processor time.
BENCHMARK(BM_ScreenshotAgainstScrot)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
