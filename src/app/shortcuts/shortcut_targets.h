#pragma once

#include "common/result.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vantorix::app {

// What a shortcut's action does in the rest of the application: the recorder bar, text capture
// and SOP capture. Managed state, registered by the setup hook before the shortcuts; each
// subsystem joins its part as it lands, and an action whose part is missing does nothing, as a
// press whose recorder bar cannot be created.
// Every function runs on the main thread and must not block.
struct ShortcutTargets {
  // Creates the recorder bar window unless it exists; fails with the shell's sentence.
  std::function<common::Result<void>()> create_recorder_window;
  // Whether the recorder bar is on screen; none when the window cannot be found.
  std::function<std::optional<bool>()> is_recorder_visible;
  // Shows the bar without a mode, hiding the library.
  std::function<common::Result<void>()> open_recorder_bar;
  // Shows the bar in the mode ("screenshot", "record") and tells the windows.
  std::function<common::Result<void>(std::string_view mode)> show_recorder_window;
  // Whether a recording is in progress (an unusable recorder counts as one).
  std::function<bool()> is_recording;
  // Starts a text capture of an area the user picks.
  std::function<common::Result<void>()> start_text_capture;
  // SOP capture: whether one runs, starting one (with the without-Accessibility flag of its
  // state), showing a start failure in its pill, and ending one (long work: it is called on a
  // thread of its own).
  std::function<bool()> is_sop_capture_active;
  std::function<bool()> sop_without_accessibility;
  std::function<common::Result<void>(bool without_accessibility)> start_sop_capture;
  std::function<void(const common::AppError& error)> show_sop_capture_error;
  std::function<common::Result<void>()> finish_sop_capture;

  // Set while a SOP capture is being ended, so that a second press during the ending does not
  // end the same capture twice. Shared by every copy of the targets.
  std::shared_ptr<std::atomic<bool>> is_finishing_sop = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace vantorix::app
