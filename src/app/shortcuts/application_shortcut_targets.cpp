#include "app/shortcuts/application_shortcut_targets.h"

#include "app/startup/application.h"
#include "recording/recorder.h"

namespace vantorix::app {

ShortcutTargets application_shortcut_targets(Application& app) {
  ShortcutTargets targets;
  targets.is_recording = [&app] {
    auto* recorder = app.states().find<recording::Recorder>();
    return recorder != nullptr && recording::is_recording(*recorder);
  };
  // TODO: the recorder bar window, text capture and SOP capture join as those subsystems land;
  // until then their shortcuts do nothing, as when the bar cannot be created.
  return targets;
}

}  // namespace vantorix::app
