// The Wayland screen capture driven from the command line, for the tests and the benchmark that
// run it against a real compositor and portal. The permission's restore token is kept in
// TOKEN_FILE. An area is X Y WIDTH HEIGHT in points from the first display's top-left corner.
//   portal_capture TOKEN_FILE displays
//       one line per display: {"id":…,"x":…,"y":…,"width":…,"height":…,"scale":…}
//   portal_capture TOKEN_FILE still OUT.png [X Y WIDTH HEIGHT]
//   portal_capture TOKEN_FILE screenshot OUT.png [X Y WIDTH HEIGHT]
//       the same through the portal's Screenshot interface, as where no stream is shared
//   portal_capture TOKEN_FILE record OUT.mp4 SECONDS [X Y WIDTH HEIGHT]
//       records the first display (or the area) at 30 frames a second; prints {"started":…} when
//       the file's first frame was taken, a line {"cursor":[x,y],"at":…} whenever the pointer's
//       position changed (seconds since the start), and {"finished":true} or {"failed":"…"}.
// Failures print the service's sentence on standard error; the exit status is 1 then, 2 for a
// wrong command line.
#include "common/atomic_file.h"
#include "platform/linux/portal_pointer.h"
#include "platform/linux/portal_screen_capture.h"
#include "platform/linux/portal_screenshot.h"
#include "platform/png_encoding.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace {

namespace platform = vantorix::platform;
using Clock = std::chrono::steady_clock;

int fail(const std::string& why) {
  std::fprintf(stderr, "portal_capture: %s\n", why.c_str());
  return 1;
}

std::optional<platform::Rect> area_of(int argc, char** argv, int first) {
  if (argc < first + 4) return std::nullopt;
  const auto number = [&](int index) { return std::strtod(argv[index], nullptr); };
  return platform::Rect{number(first), number(first + 1), number(first + 2), number(first + 3)};
}

// The picture's pixels for a size in points.
std::uint32_t pixels(double points, double scale) { return static_cast<std::uint32_t>(std::lround(points * scale)); }

int list_displays(platform::ScreenCapture& capture) {
  for (const auto& display : capture.display_layout().displays) {
    std::printf("{\"id\":%u,\"x\":%g,\"y\":%g,\"width\":%g,\"height\":%g,\"scale\":%g}\n", display.id, display.bounds.x,
                display.bounds.y, display.bounds.width, display.bounds.height, display.pixel_scale);
  }
  return 0;
}

platform::StillSettings still_settings(const platform::DisplayInfo& display,
                                       const std::optional<platform::Rect>& area) {
  const platform::Rect shown = area.value_or(platform::Rect{0, 0, display.bounds.width, display.bounds.height});
  return {.width = pixels(shown.width, display.pixel_scale),
          .height = pixels(shown.height, display.pixel_scale),
          .source_rect = area,
          .shows_cursor = false};
}

int write_png(const vantorix::common::Result<platform::Image>& image, const char* out) {
  if (!image) return fail(image.error().display());
  auto png = platform::encode_rgba_png(image->width, image->height, image->rgba);
  if (!png) return fail(png.error().display());
  auto written = vantorix::common::write_file_atomic(out, std::as_bytes(std::span(*png)));
  if (!written) return fail(written.error().display());
  return 0;
}

int record(platform::ScreenCapture& capture, platform::Pointer& pointer, const platform::ContentFilter& filter,
           const platform::DisplayInfo& display, const char* out, double seconds,
           const std::optional<platform::Rect>& area) {
  const platform::Rect shown = area.value_or(platform::Rect{0, 0, display.bounds.width, display.bounds.height});
  platform::StreamSettings settings{.width = pixels(shown.width, display.pixel_scale),
                                    .height = pixels(shown.height, display.pixel_scale),
                                    .max_frames_per_second = 30,
                                    .shows_cursor = false,
                                    .source_rect = area};
  auto stream = capture.create_stream(filter, settings);
  if (!stream) return fail(stream.error().description);
  if (auto added = (*stream)->add_recording_output(out); !added) return fail(added.error().description);
  if (auto started = (*stream)->start_capture(); !started) return fail(started.error().display());
  const auto start = Clock::now();
  std::optional<platform::Point> last;
  while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
    if (const auto now = pointer.position(); now && now != last) {
      last = now;
      std::printf("{\"cursor\":[%g,%g],\"at\":%.3f}\n", now->x, now->y,
                  std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (auto stopped = (*stream)->stop_capture(); !stopped) return fail(stopped.error().display());
  int status = 0;
  while (auto event = (*stream)->next_recording_event(Clock::now() + std::chrono::seconds(30))) {
    if (const auto* began = std::get_if<platform::RecordingStarted>(&*event)) {
      std::printf("{\"started\":%.3f}\n", std::chrono::duration<double>(began->at - start).count());
    } else if (std::holds_alternative<platform::RecordingFinished>(*event)) {
      std::printf("{\"finished\":true}\n");
      break;
    } else {
      std::printf("{\"failed\":\"%s\"}\n", std::get<platform::RecordingFailed>(*event).description.c_str());
      status = 1;
      break;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc < 3) {
    std::fprintf(
        stderr,
        "usage: portal_capture TOKEN_FILE displays | still OUT.png [X Y W H] | record OUT.mp4 SECONDS [X Y W H]\n");
    return 2;
  }
  auto pointer = std::make_shared<vantorix::platform::linux::PortalPointer>();
  vantorix::platform::linux::PortalScreenCapture capture(argv[1], pointer);
  const std::string command = argv[2];
  if (command == "displays") return list_displays(capture);
  const auto layout = capture.display_layout();
  if (layout.displays.empty()) return fail("the Wayland compositor has no display");
  const platform::DisplayInfo& display = layout.displays.front();
  auto filter = capture.display_filter({.display_id = display.id});
  if (!filter) return fail(filter.error().display());
  if (command == "still" && argc >= 4) {
    return write_png(capture.capture_image(*filter, still_settings(display, area_of(argc, argv, 4))), argv[3]);
  }
  if (command == "screenshot" && argc >= 4) {
    auto desktop = vantorix::platform::linux::take_portal_screenshot();
    if (!desktop) return fail(desktop.error().description);
    return write_png(vantorix::platform::linux::display_part(*desktop, layout, display,
                                                             still_settings(display, area_of(argc, argv, 4))),
                     argv[3]);
  }
  if (command == "record" && argc >= 5) {
    return record(capture, *pointer, *filter, display, argv[3], std::strtod(argv[4], nullptr), area_of(argc, argv, 5));
  }
  std::fprintf(stderr, "portal_capture: unknown command %s\n", command.c_str());
  return 2;
}
