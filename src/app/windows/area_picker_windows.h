#pragma once

#include "common/result.h"
#include "recording/pickers/area_clamp.h"
#include "recording/pickers/area_picker.h"
#include "settings/area_selection.h"

#include <functional>
#include <optional>
#include <string_view>

// The area-picker windows: one transparent window over every display, all showing one view that
// draws the area across them; the area they confirm is remembered and announced, or handed to
// text recognition. Main thread only, as every window operation.
namespace vantorix::app {

class Application;

// Starts recognising the text of a confirmed area; runs after the selection answered and keeps
// its failures to itself.
using TextCaptureTask = std::function<void(Application&, const settings::AreaSelection&)>;

struct AreaPickerRequest {
  std::optional<settings::AreaSelection> current{};
  std::optional<std::string_view> purpose{};
  bool is_remembered = false;
};

// Closes the open pickers and opens one per display with a width and a height, with the initial
// area (the given one, or the remembered one when asked), and raises the recorder bar above
// other windows (level 4) while they are open. Fails with "No display found", or with "Could not
// open the area picker: {}" (the windows opened before stay, and the bar is not raised).
common::Result<void> open_area_picker_windows(Application& app, recording::AreaPicker& picker,
                                              const AreaPickerRequest& request);

// Destroys every recorded picker window and puts the recorder bar back to level 3. Never fails.
void close_area_pickers(Application& app, recording::AreaPicker& picker);

// The picker `label` confirmed `area`: clamps it to that window's display, remembers it in the
// capture preferences, and announces it as "area-selected" (or, for a text capture, remembers it
// as the text area and hands it to `start_text_capture` without announcing it); then closes the
// pickers. Fails with "Not allowed" for a window that is not an open picker, or "Area picker is
// unavailable".
common::Result<void> apply_area_selection(Application& app, recording::AreaPicker& picker, std::string_view label,
                                          const recording::ConfirmedArea& area,
                                          const TextCaptureTask& start_text_capture);

// The picker `label` was cancelled: closes every picker and sends "area-cancelled". From any
// window that is not a picker, nothing happens.
void cancel_area_pickers(Application& app, recording::AreaPicker& picker, std::string_view label);

}  // namespace vantorix::app
