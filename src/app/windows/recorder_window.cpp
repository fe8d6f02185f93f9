/*
 * Builds, places, shows and resizes the recorder bar and remembers where it rests on each display.
 * Creation starts from a default spot on the main display, place_recorder_bar then moves the bar
 * to the display in use, and the move handler is registered last. Positions make a round trip
 * through CapturePrefsStore: remember_recorder_bar_position writes them under a key made from the
 * display id, and remembered_position reads them back under the same key. Visibility decides both
 * directions: a visible bar is not placed again by show_recorder_window, and a hidden one is not
 * remembered.
 */
#include "app/windows/recorder_window.h"

#include "app/startup/application.h"
#include "app/windows/display_bounds.h"
#include "app/windows/floating_window.h"
#include "recording/capture_services.h"
#include "recording/display_lookup.h"
#include "recording/recorder_bar_geometry.h"
#include "settings/capture_prefs_store.h"

#include <array>
#include <string>
#include <vector>

namespace vantorix::app {
namespace {

constexpr std::string_view kRecorderTitle = "Vantorix Recorder";
constexpr std::string_view kRecorderFragment = "recorder";
constexpr std::array<std::string_view, 6> kBarModes = {"record", "screenshot", "video", "studio", "quick", "gif"};

platform::Rect as_rect(const WindowFrame& frame) { return {frame.x, frame.y, frame.width, frame.height}; }

// A missing store, a poisoned lock and a display without an entry all give none, which bar_place
// receives instead of a position. The lock ends with this function, so it is not held while
// place_recorder_bar moves the window.
std::optional<settings::BarPosition> remembered_position(Application& app, std::uint32_t display_id) {
  auto* store = app.states().find<settings::CapturePrefsStore>();
  if (store == nullptr) return std::nullopt;
  auto locked = store->lock();
  if (locked.is_poisoned()) return std::nullopt;
  const auto prefs = locked->snapshot();
  auto it = prefs.bar_positions.find(recording::bar_position_key(display_id));
  if (it == prefs.bar_positions.end()) return std::nullopt;
  return it->second;
}

}  // namespace

common::Result<void> create_recorder_window(Application& app) {
  Windows& windows = app.windows();
  if (windows.exists(kRecorderWindow)) return {};
  const platform::Rect main = main_display_bounds(app);
  const recording::WindowSize size = recording::kBarFullSize;
  // Centred across the main display and kBarBottomGap above its lower edge: a bar 600 wide on a
  // display 1440 wide at x 0 starts at x 420. This spot stands when place_recorder_bar returns
  // early.
  auto config =
      floating_window(kRecorderWindow, kRecorderFragment, kRecorderTitle, main.x + (main.width - size.width) * 0.5,
                      main.y + main.height - size.height - recording::kBarBottomGap, size.width, size.height);
  if (auto created = windows.create(std::move(config)); !created) {
    return common::AppError::message(std::string(kCouldNotOpenRecorderBar) + created.error().display());
  }
  // Needs the window to exist already, since it reads the bar's size from its record.
  place_recorder_bar(app);
  // The handler goes when the bar is destroyed, so each new bar registers it again here. It holds
  // `app` by reference, so the application must outlive it.
  windows.on_moved(kRecorderWindow, [&app] { remember_recorder_bar_position(app); });
  return {};
}

// The answer has three states; callers compare with `!= true` so that a hidden bar and no bar
// count alike.
std::optional<bool> is_recorder_visible(Application& app) {
  const WindowRecord* bar = app.windows().find_record(kRecorderWindow);
  if (bar == nullptr) return std::nullopt;
  return bar->config.visible;
}

void place_recorder_bar(Application& app) {
  auto* services = app.states().find<recording::CaptureServices>();
  if (services == nullptr || !services->capture || !services->pointer) return;
  const platform::DisplayLayout layout = services->capture->display_layout();
  const auto display = recording::display_in_use(layout, *services->pointer);
  // Written as a negation so that a NaN size is turned away along with zero and negative ones.
  if (!display || !(display->bounds.width > 0 && display->bounds.height > 0)) return;
  // The bar's present size is used, so one that was resized is placed by its real extent and not
  // by kBarFullSize.
  auto frame = app.windows().frame(kRecorderWindow);
  if (!frame) return;
  const auto place =
      recording::bar_place(display->bounds, remembered_position(app, display->id), {frame->width, frame->height});
  // Placing is a courtesy: a bar the desktop will not move stays usable where it is.
  (void)app.windows().set_position(kRecorderWindow, place.x, place.y);
}

common::Result<void> show_recorder_window(Application& app, std::optional<std::string_view> mode) {
  if (auto created = create_recorder_window(app); !created) return created;
  Windows& windows = app.windows();
  if (!windows.exists(kRecorderWindow)) return {};
  // A bar that is already on screen stays where the user sees it.
  if (is_recorder_visible(app) != true) place_recorder_bar(app);
  (void)windows.show(kRecorderWindow);
  (void)windows.focus(kRecorderWindow);
  common::json::Value payload = common::json::Value::object();
  // Without a mode the key is still sent, with null as its value.
  payload.set("mode", mode ? common::json::Value(*mode) : common::json::Value());
  app.events().emit(kRecorderShownEvent, payload);
  return {};
}

common::Result<void> open_recorder_bar(Application& app, std::optional<std::string_view> mode) {
  std::optional<std::string_view> known;
  // The match is exact: "gif" is passed on, while "Gif" leaves `known` empty and the bar opens
  // with a null mode.
  for (std::string_view candidate : kBarModes) {
    if (mode && *mode == candidate) known = candidate;
  }
  if (auto shown = show_recorder_window(app, known); !shown) return shown;
  // Hidden only after the bar was shown without an error, so a failure leaves the library on
  // screen.
  if (app.windows().exists(kMainWindow)) (void)app.windows().hide(kMainWindow);
  return {};
}

common::Result<void> resize_recorder_bar(Application& app, double width, double height) {
  Windows& windows = app.windows();
  if (!windows.exists(kRecorderWindow)) return common::AppError::message(std::string(kRecorderBarMissing));
  auto frame = windows.frame(kRecorderWindow);
  if (!frame) return frame.error();
  // Worked out from the frame before the resize: a bar of 600 × 60 at (100, 800) has its bottom
  // centre at (400, 860), so 400 × 100 gives the origin (200, 760). No origin means the bar is
  // left alone, which counts as success.
  const auto origin = recording::resized_bar_origin(as_rect(*frame), {width, height});
  if (!origin) return {};
  // A size that fails ends the call before the move, so the bar is not shifted for a size it did
  // not get.
  if (auto sized = windows.set_size(kRecorderWindow, width, height); !sized) return sized;
  return windows.set_position(kRecorderWindow, origin->x, origin->y);
}

// Runs from the move handler, after Windows::moved has stored the new place, so the frame read
// here is the current one.
void remember_recorder_bar_position(Application& app) {
  Windows& windows = app.windows();
  // Moves of a hidden bar are the application's own, never the user's.
  if (is_recorder_visible(app) != true) return;
  auto frame = windows.frame(kRecorderWindow);
  if (!frame) return;
  auto* services = app.states().find<recording::CaptureServices>();
  auto* store = app.states().find<settings::CapturePrefsStore>();
  if (services == nullptr || !services->capture || store == nullptr) return;
  const platform::DisplayLayout layout = services->capture->display_layout();
  std::vector<platform::Rect> rects;
  // Kept in the order of layout.displays, because the index from nearest_display is used on that
  // list below.
  for (const auto& display : layout.displays) rects.push_back(display.bounds);
  const platform::Rect bar = as_rect(*frame);
  const auto nearest = recording::nearest_display(rects, recording::bar_reference_point(bar));
  if (!nearest) return;
  const auto& display = layout.displays[*nearest];
  auto locked = store->lock();
  if (locked.is_poisoned()) return;
  // The store's own writer waits out the drag; a failure here only means this place is not kept.
  (void)locked->remember_bar_position(recording::bar_position_key(display.id),
                                      recording::bar_position_on(display.bounds, bar));
}

}  // namespace vantorix::app
