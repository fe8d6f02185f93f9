#include "app/shortcuts/application_shortcut_targets.h"

#include "app/startup/application.h"
#include "app/text_capture/text_capture_task.h"
#include "app/windows/recorder_window.h"
#include "recording/recorder.h"

namespace vantorix::app {

ShortcutTargets application_shortcut_targets(Application& app) {
  ShortcutTargets targets;
  targets.is_recording = [&app] {
    auto* recorder = app.states().find<recording::Recorder>();
    return recorder != nullptr && recording::is_recording(*recorder);
  };
  targets.create_recorder_window = [&app] { return create_recorder_window(app); };
  targets.is_recorder_visible = [&app] { return is_recorder_visible(app); };
  targets.open_recorder_bar = [&app] { return open_recorder_bar(app, std::nullopt); };
  targets.show_recorder_window = [&app](std::string_view mode) { return show_recorder_window(app, mode); };
  // TODO: text capture and SOP capture join as those subsystems land; until then their
  // shortcuts do nothing.
  targets.start_text_capture = [&app] { return start_text_capture(app); };
  return targets;
}

}  // namespace vantorix::app
