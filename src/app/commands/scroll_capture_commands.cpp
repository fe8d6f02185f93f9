/*
 * Runs the life of a scrolling capture: start opens the masks and the control window and launches
 * a capture thread, a switch turns automatic scrolling on or off, and cancel or finish ends it.
 * The running capture sits in one guarded state object. Start, cancel and finish take it out of
 * there before stopping it, so one capture is ended by one command. Cancelling discards the image
 * on a pool thread, while finishing joins the thread, saves the stitched image and adds a card to
 * the capture stack.
 */
#include "app/commands/scroll_capture_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/scroll_capture/scroll_capture_window.h"
#include "app/startup/application.h"
#include "app/windows/capture_stack_window.h"
#include "app/windows/recording_masks.h"
#include "recording/capture_services.h"
#include "recording/display_lookup.h"
#include "screenshots/capture/source_display.h"
#include "screenshots/screenshot_dir.h"
#include "screenshots/scroll/scroll_capture_geometry.h"
#include "screenshots/scroll/scroll_capture_state.h"
#include "screenshots/stack/capture_stack.h"
#include "screenshots/stack/stack_push.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using common::AppError;
using common::Guarded;
using common::Result;
using screenshots::ActiveScrollCapture;
using screenshots::ScrollCaptureState;

constexpr std::string_view kCouldNotShowControls = "Could not show the scrolling capture controls: ";
constexpr std::string_view kCouldNotStart = "Could not start the scrolling capture: ";

// Converts to Result<void> only, which is why set_scroll_auto, returning Result<bool>, builds the
// same error itself.
Result<void> unavailable() { return AppError::message(std::string(screenshots::kScrollCaptureUnavailable)); }

// Stops a capture whose image nobody wants and lets its thread end on the pool for blocking work,
// so that no command waits for it; it still scrolls nothing and reports nothing once told.
void let_go(Application& app, ActiveScrollCapture capture) {
  // The stop request goes out at once, on the caller's thread; just the wait for the thread's end
  // is handed to the pool.
  capture.thread.request_stop();
  // Shared ownership keeps the thread object alive until the posted closure has joined it, after
  // this function has returned.
  auto thread = std::make_shared<screenshots::ScrollCaptureThread>(std::move(capture.thread));
  // Joining yields the stitched image, which is dropped here because the capture was abandoned.
  app.runtime().post_blocking([thread] { (void)thread->join(); });
}

// Where the control window goes: beside the captured area, on the source's display (for a
// window, within the display the area is).
platform::Point control_position(const settings::CaptureSource& source, const platform::DisplayLayout& layout,
                                 const platform::Rect& area) {
  // Stays empty when the source has no display id or the layout does not know that id. The area
  // then stands in for the display, so the controls are placed within the captured area's own
  // bounds.
  std::optional<platform::Rect> display;
  if (auto id = screenshots::source_display_id(source)) display = recording::display_bounds(layout, *id);
  return screenshots::scroll_control_position(area, display.value_or(area));
}

Result<void> start_scroll_capture(Application& app, Guarded<ScrollCaptureState>& state,
                                  const recording::CaptureServices& services, settings::CaptureSource source) {
  // An earlier capture is taken out and told to stop before its windows close and new ones open,
  // so starting twice replaces the capture and is not an error.
  if (auto previous = screenshots::take_scroll_capture_session(state)) let_go(app, *std::move(previous));
  close_scroll_capture_windows(app);
  open_recording_masks(app, source);
  // The capture and pointer services are dereferenced just below, and all three are handed to the
  // thread, so a single missing one ends the start here.
  if (!services.capture || !services.pointer || !services.input) return unavailable();
  const platform::Rect area =
      screenshots::scroll_capture_rect(source, services.capture->display_layout(), *services.pointer);
  const platform::Point at = control_position(source, services.capture->display_layout(), area);
  // The control window comes before the thread: if it cannot be shown, no capture is left running
  // without controls.
  if (auto shown = open_scroll_capture_window(app, at); !shown) {
    return AppError::message(std::string(kCouldNotShowControls) + shown.error().display());
  }
  // The callback is stored with the thread and holds the application by reference, so the
  // application has to outlive the capture.
  auto report = [&app](const screenshots::ScrollProgress& progress) {
    // Delivered only while the control window listens; the capture goes on without it.
    app.events().emit_to(kScrollCaptureWindow, kScrollCaptureProgressEvent, json::to_value(progress));
  };
  auto thread = screenshots::ScrollCaptureThread::start(
      source, area, {services.capture, services.pointer, services.input, std::move(report)});
  if (!thread) return AppError::message(std::string(kCouldNotStart) + thread.error().display());
  // The display id is kept beside the thread because finish_scroll_capture needs it for the card
  // and no longer has the source.
  ActiveScrollCapture capture{screenshots::source_display_id(source), *std::move(thread)};
  // Holds whichever capture must be let go. With a poisoned state that is the new one, which could
  // not be stored. Otherwise it is what was active before: normally nothing, but a capture if
  // another start stored one after the state was emptied above.
  std::optional<ActiveScrollCapture> replaced;
  bool is_stored = false;
  {
    auto locked = state.lock();
    if (locked.is_poisoned()) {
      replaced = std::move(capture);
    } else {
      replaced = std::exchange(locked->active, std::move(capture));
      is_stored = true;
    }
  }
  // Let go after the lock is: a thread is never stopped under it.
  if (replaced) let_go(app, *std::move(replaced));
  // Reported after the unstored thread was let go, so the error does not leave a capture running.
  if (!is_stored) return unavailable();
  return {};
}

// The lock is held to the end, so the capture cannot be taken out by cancel or finish between the
// check and the store.
Result<bool> set_scroll_auto(Guarded<ScrollCaptureState>& state, const recording::CaptureServices& services,
                             bool enabled) {
  auto locked = state.lock();
  if (locked.is_poisoned()) return AppError::message(std::string(screenshots::kScrollCaptureUnavailable));
  if (!locked->active) return AppError::message(std::string(screenshots::kNoScrollCapture));
  // Turning scrolling on needs an input service that is trusted already or gains trust when asked.
  // If is_trusted gives false and request_trust gives true, the flag is set; if both give false,
  // the answer is false, not an error. Turning it off skips these checks.
  if (enabled && (!services.input || (!services.input->is_trusted() && !services.input->request_trust()))) {
    return false;
  }
  locked->active->thread.flags().auto_scroll.store(enabled);
  return true;
}

// Cancelling with no capture running is not an error; the windows are closed either way.
void cancel_scroll_capture(Application& app, Guarded<ScrollCaptureState>& state) {
  if (auto capture = screenshots::take_scroll_capture_session(state)) let_go(app, *std::move(capture));
  close_scroll_capture_windows(app);
}

// On the pool for blocking work: the thread is stopped, its windows closed on the main thread,
// and its image written once it ended.
Result<screenshots::SavedScreenshot> finish_scroll_capture(Application& app, Guarded<ScrollCaptureState>& state,
                                                           screenshots::ScreenshotDir& dir, std::string name) {
  // Taking the capture out of the state makes it this command's alone: a second finish arriving
  // meanwhile finds none and gets the error below.
  auto capture = screenshots::take_scroll_capture_session(state);
  if (!capture) return AppError::message(std::string(screenshots::kNoScrollCapture));
  capture->thread.request_stop();
  // Posted without waiting, so the windows may close before or after the image is saved.
  app.runtime().post_main([&app] { close_scroll_capture_windows(app); });
  std::error_code error;
  std::filesystem::create_directories(dir.path, error);
  if (error) return AppError::file(error);
  // The join waits for the thread to end and gives its image. It relies on the stop request above;
  // without that the capture would still be going on.
  auto saved = screenshots::save_stitched_image(dir.path, name, capture->thread.join());
  if (!saved) return saved.error();
  // The image is on disk by now. An error from here on means that no card was added, not that the
  // picture was lost.
  auto* stack = app.states().find<screenshots::CaptureStack>();
  if (stack == nullptr) return AppError::message(std::string(screenshots::kPreviewStackUnavailable));
  auto desktop = CaptureStackDesktop::of(app);
  if (!desktop) return desktop.error();
  if (auto added = screenshots::add_screenshot_capture_card(*stack, *desktop, *saved, capture->display); !added) {
    return added.error();
  }
  return saved;
}

}  // namespace

// The captures entry hands over the guard and not the state inside it, so the functions decide for
// themselves how long they hold the lock.
std::vector<CommandSpec> scroll_capture_commands() {
  constexpr auto captures = state<ScrollCaptureState>("ScrollCaptureState");
  constexpr auto services = service<recording::CaptureServices>("CaptureServices");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("start_scroll_capture", &start_scroll_capture, application, captures, services,
                          arg<settings::CaptureSource>("source")));
  rows.push_back(in_place("set_scroll_auto", &set_scroll_auto, captures, services, arg<bool>("enabled")));
  rows.push_back(in_place("cancel_scroll_capture", &cancel_scroll_capture, application, captures));
  // Blocking work, because the command joins the capture thread and writes a file.
  rows.push_back(task("finish_scroll_capture", &finish_scroll_capture, application, captures,
                      state<screenshots::ScreenshotDir>("ScreenshotDir"), arg<std::string>("name"))
                     .blocking());
  return rows;
}

}  // namespace vantorix::app::commands
