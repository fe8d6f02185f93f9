/*
 * Opens a picker window over each display, and closes them all once one confirms or cancels.
 * plan_pickers gathers the displays and the initial area, and open_area_picker_windows records
 * each window it creates in the picker's map under its label. apply_area_selection looks the label
 * up there to learn which display the area belongs to, and close_area_pickers empties the map. The
 * text-capture flag set at opening decides whether a confirmed area goes to the given task or out
 * as an event.
 */
#include "app/windows/area_picker_windows.h"

#include "app/startup/application.h"
#include "app/windows/floating_window.h"
#include "app/windows/window_operations.h"
#include "common/json/json.h"
#include "recording/capture_services.h"
#include "recording/display_list.h"
#include "recording/pickers/initial_area.h"
#include "recording/pickers/picker_address.h"
#include "settings/capture_prefs_store.h"

#include <string>
#include <utility>
#include <vector>

namespace vantorix::app {
namespace {

using recording::AreaPicker;
using recording::PickerWindow;

// What the pickers start from and where they go, read from the desktop now.
struct PickerPlan {
  std::vector<recording::PickerDisplay> displays;
  std::optional<recording::InitialArea> initial;
};

// Without a capture service the plan stays empty, which open_area_picker_windows reports as
// kNoDisplayFound. Missing preferences or a missing pointer only leave choose_initial_area with
// less to go on.
PickerPlan plan_pickers(Application& app, const AreaPickerRequest& request) {
  PickerPlan plan;
  auto* services = app.states().find<recording::CaptureServices>();
  if (services == nullptr || !services->capture) return plan;
  const platform::DisplayLayout layout = services->capture->display_layout();
  const std::vector<std::uint32_t> active = recording::active_display_ids(*services->capture);

  // Holds a snapshot of its own, because the store's lock ends with the inner block while
  // choose_initial_area still gets a pointer to the preferences.
  std::optional<settings::CapturePrefs> prefs;
  if (auto* store = app.states().find<settings::CapturePrefsStore>()) {
    if (auto locked = store->lock(); !locked.is_poisoned()) prefs = locked->snapshot();
  }
  std::optional<std::uint32_t> under_cursor;
  if (services->pointer) under_cursor = recording::display_under_cursor(layout, *services->pointer, active);
  plan.initial = recording::choose_initial_area({.current = request.current,
                                                 .purpose = request.purpose,
                                                 .is_remembered = request.is_remembered,
                                                 .prefs = prefs ? &*prefs : nullptr,
                                                 .active_ids = active,
                                                 .display_under_cursor = under_cursor});
  plan.displays = recording::picker_displays(layout, active);
  return plan;
}

context::WindowConfig picker_config(const recording::PickerAddress& address) {
  const platform::Rect& bounds = address.display.bounds;
  // Floating windows sit at the always-on-top level (5), above the raised recorder bar (4).
  return floating_window(address.label, address.fragment, recording::kAreaPickerTitle, bounds.x, bounds.y, bounds.width,
                         bounds.height);
}

// Remembering the area is a convenience: a missing or failing store never stops a selection.
void remember(Application& app, const std::function<void(settings::CapturePrefs&)>& change) {
  auto* store = app.states().find<settings::CapturePrefsStore>();
  if (store == nullptr) return;
  // The lock is held until the function returns, so the change and its write happen under the same
  // one.
  auto locked = store->lock();
  if (locked.is_poisoned()) return;
  (void)locked->change_and_write([&](settings::CapturePrefs& prefs) {
    change(prefs);
    return common::Result<void>{};
  });
}

// The calling window's content, in whole pixels, with how many pixels make a point. Window
// places are kept in points, and on X11 a point is a pixel.
std::optional<platform::Point> inner_position(Application& app, std::string_view label) {
  auto frame = app.windows().frame(label);
  if (!frame) return std::nullopt;
  return platform::Point{frame->x, frame->y};
}
constexpr double kWindowScaleFactor = 1.0;

}  // namespace

common::Result<void> open_area_picker_windows(Application& app, AreaPicker& picker, const AreaPickerRequest& request) {
  const PickerPlan plan = plan_pickers(app, request);
  // Comes before the check for displays, so a call that finds none has still closed the earlier
  // pickers.
  close_area_pickers(app, picker);
  // Set on every opening, to false as well, so a text capture left unfinished cannot claim the
  // area of the next ordinary selection.
  picker.set_text_capture(request.purpose == recording::kTextPurpose);
  if (plan.displays.empty()) return common::AppError::message(std::string(recording::kNoDisplayFound));

  // If the second of three windows fails, the third is never tried; the first is already in the
  // map, so the next close can destroy it.
  for (const auto& address : recording::picker_addresses(plan.displays, plan.initial, request.purpose)) {
    if (auto created = app.windows().create(picker_config(address)); !created) {
      return common::AppError::message(std::string(recording::kCouldNotOpenAreaPicker) + created.error().display());
    }
    // Without it the window still covers the display below the desktop's panels.
    (void)app.windows().set_simple_full_screen(address.label);
    // Taken after the window calls and released at the end of each round, so no window is created
    // under the lock.
    auto windows = picker.windows().lock();
    // A poisoned map leaves the window open but unknown, so it cannot confirm an area.
    if (windows.is_poisoned()) continue;
    windows->insert_or_assign(address.label, PickerWindow{address.display.id, address.display.bounds});
  }
  // The record is dereferenced, so the window's existence is tested first. A hidden recorder bar
  // is not raised.
  if (app.windows().exists(kRecorderWindow) && app.windows().find_record(kRecorderWindow)->config.visible) {
    apply_recorder_bar_level(app.windows(), true);
  }
  return {};
}

void close_area_pickers(Application& app, AreaPicker& picker) {
  // Done before the map is read, so the bar goes back down even when the map is poisoned and the
  // function returns early.
  apply_recorder_bar_level(app.windows(), false);
  recording::PickerWindows taken;
  {
    auto windows = picker.windows().lock();
    if (windows.is_poisoned()) return;
    // Emptying the map in one step lets the windows be destroyed after the lock is released, and a
    // second call finds nothing left to destroy.
    taken = std::exchange(*windows, {});
  }
  for (const auto& [label, window] : taken) {
    // A window the user or the desktop closed already is as good as destroyed.
    if (app.windows().exists(label)) (void)app.windows().destroy(label);
  }
}

common::Result<void> apply_area_selection(Application& app, AreaPicker& picker, std::string_view label,
                                          const recording::ConfirmedArea& area,
                                          const TextCaptureTask& start_text_capture) {
  std::optional<PickerWindow> window;
  {
    auto windows = picker.windows().lock();
    if (windows.is_poisoned()) return common::AppError::message(std::string(recording::kAreaPickerUnavailable));
    // Only labels recorded at opening are accepted. Once the pickers are closed, a second
    // confirmation from the same window ends in kNotAllowed.
    auto it = windows->find(label);
    if (it == windows->end()) return common::AppError::message(std::string(recording::kNotAllowed));
    // Copied out, since the entry may not be used after the lock is released and closing the
    // pickers removes it.
    window = it->second;
  }
  // Has to run before close_area_pickers, while the window still has a frame to ask for.
  const platform::Point offset =
      recording::picker_window_offset(*window, inner_position(app, label), kWindowScaleFactor);
  const settings::AreaSelection selection = recording::clamp_to_display(*window, offset, area);

  if (picker.take_text_capture()) {
    // The pickers are destroyed before the task starts, so it runs with the selection already
    // over.
    close_area_pickers(app, picker);
    remember(app, [&](settings::CapturePrefs& prefs) { prefs.text_area = selection; });
    if (start_text_capture) start_text_capture(app, selection);
    return {};
  }
  // Remembered before it is announced, so a listener that reads the preferences can already find
  // the new area there.
  remember(app, [&](settings::CapturePrefs& prefs) { settings::remember_display_area(prefs, selection); });
  app.events().emit(recording::kAreaSelectedEvent, common::json::to_value(selection));
  close_area_pickers(app, picker);
  return {};
}

void cancel_area_pickers(Application& app, AreaPicker& picker, std::string_view label) {
  // The label's prefix decides here, not the map, so a picker that could not be recorded can still
  // cancel.
  if (!label.starts_with(recording::kAreaPickerPrefix)) return;
  // Cleared so that a cancelled text capture does not stay pending.
  picker.set_text_capture(false);
  close_area_pickers(app, picker);
  app.events().emit(recording::kAreaCancelledEvent, common::json::Value());
}

}  // namespace vantorix::app
