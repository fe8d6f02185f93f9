/*
 * Binds the commands for choosing what to record to the picker windows and the capture layer. The
 * open, select and close commands share one AreaPicker state and run in place, while the window
 * list and the snap targets query the capture service as blocking tasks. Selecting and closing
 * also take the calling window's label, which tells the window code which picker spoke.
 */
#include "app/commands/picker_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/text_capture/text_capture_task.h"
#include "app/windows/area_picker_windows.h"
#include "recording/capture_services.h"
#include "recording/pickers/area_picker.h"
#include "recording/pickers/snap_targets.h"
#include "recording/pickers/window_list.h"
#include "recording/window_previews_dir.h"

#include <optional>
#include <string>

namespace vantorix::app::commands {
namespace {

using recording::AreaPicker;

// A missing `remembered` counts as false. The purpose is passed as a view of this call's own
// string, so it is valid only until the call returns.
common::Result<void> open_area_picker(Application& app, AreaPicker& picker,
                                      std::optional<settings::AreaSelection> current,
                                      std::optional<std::string> purpose, std::optional<bool> remembered) {
  return open_area_picker_windows(app, picker,
                                  {.current = current,
                                   .purpose = purpose ? std::optional<std::string_view>(*purpose) : std::nullopt,
                                   .is_remembered = remembered.value_or(false)});
}

common::Result<void> area_selected(Application& app, std::string_view label, AreaPicker& picker, double x, double y,
                                   double width, double height, std::optional<std::uint32_t> pixel_width,
                                   std::optional<std::uint32_t> pixel_height) {
  // The selection is filled by position: x, y, width, height, then the two optional pixel sizes.
  // The first four are all doubles, so a swapped pair would still compile. Text capture is handed
  // over as a function for the window code to call.
  return apply_area_selection(app, picker, label, {x, y, width, height, pixel_width, pixel_height}, &run_text_capture);
}

// Returns nothing, so the interface gets no failure from closing.
void close_area_picker(Application& app, std::string_view label, AreaPicker& picker) {
  cancel_area_pickers(app, picker, label);
}

// The capture service must be set, as it is dereferenced here; the same holds for list_windows.
auto area_snap_targets(const recording::CaptureServices& services) {
  return recording::snap_targets(*services.capture);
}

auto list_windows(const recording::WindowPreviewsDir& folder, const recording::CaptureServices& services) {
  return recording::enumerate_windows_with_previews(*services.capture, folder);
}

}  // namespace

std::vector<CommandSpec> picker_commands() {
  constexpr auto picker = state<AreaPicker>("AreaPicker");
  constexpr auto services = service<recording::CaptureServices>("CaptureServices");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("open_area_picker", &open_area_picker, application, picker,
                          optional_arg<settings::AreaSelection>("current"), optional_arg<std::string>("purpose"),
                          optional_arg<bool>("remembered")));
  // The label comes from the calling window and not from an argument, so the page does not supply
  // it. The argument names are the interface's spelling: "pixelWidth" fills `pixel_width`.
  rows.push_back(in_place("area_selected", &area_selected, application, calling_window, picker, arg<double>("x"),
                          arg<double>("y"), arg<double>("width"), arg<double>("height"),
                          optional_arg<std::uint32_t>("pixelWidth"), optional_arg<std::uint32_t>("pixelHeight")));
  rows.push_back(in_place("close_area_picker", &close_area_picker, application, calling_window, picker));
  rows.push_back(task("list_windows", &list_windows, state<recording::WindowPreviewsDir>("WindowPreviewsDir"), services)
                     .blocking());
  rows.push_back(task("area_snap_targets", &area_snap_targets, services).blocking());
  return rows;
}

}  // namespace vantorix::app::commands
