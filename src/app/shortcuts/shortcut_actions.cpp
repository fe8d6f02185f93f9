#include "app/shortcuts/shortcut_actions.h"

#include "app/shortcuts/shortcut_targets.h"
#include "app/startup/application.h"
#include "common/json/value.h"
#include "settings/shortcuts_state.h"

#include <cstdio>
#include <optional>

namespace vantorix::app {
namespace {

namespace json = common::json;
using settings::ShortcutAction;

// A copy, so that no lock is held while an action runs; none before the setup hook registered
// the targets.
std::optional<ShortcutTargets> targets_of(Application& app) {
  auto* state = app.states().find<ShortcutTargets>();
  if (state == nullptr) return std::nullopt;
  return state->lock_ignoring_poison().operator*();
}

// The bar's mode shown before the event, none for toggle-recorder.
std::optional<std::string_view> bar_mode(ShortcutAction action) {
  switch (action) {
    case ShortcutAction::Record:
      return "record";
    case ShortcutAction::ToggleRecorder:
      return std::nullopt;
    default:
      return "screenshot";
  }
}

void handle_text_capture(const ShortcutTargets& targets) {
  // A text capture that cannot start shows nothing: the user presses again.
  if (targets.start_text_capture) [[maybe_unused]] auto started = targets.start_text_capture();
}

void handle_sop_capture(Application& app, const ShortcutTargets& targets) {
  if (!targets.is_sop_capture_active || !targets.start_sop_capture) return;
  if (targets.is_sop_capture_active()) {
    if (!targets.finish_sop_capture || targets.is_finishing_sop->exchange(true)) return;
    // Ending a capture writes its guide and screenshots: long work, off the main thread.
    app.runtime().post_blocking([finish = targets.finish_sop_capture, flag = targets.is_finishing_sop] {
      if (auto finished = finish(); !finished) {
        std::fprintf(stderr, "[sop] could not finish: %s\n", finished.error().display().c_str());
      }
      flag->store(false);
    });
    return;
  }
  const bool without_accessibility = targets.sop_without_accessibility && targets.sop_without_accessibility();
  if (auto started = targets.start_sop_capture(without_accessibility); !started && targets.show_sop_capture_error) {
    targets.show_sop_capture_error(started.error());
  }
}

void handle_recorder_action(Application& app, const ShortcutTargets& targets, ShortcutAction action) {
  if (!targets.create_recorder_window || !targets.is_recorder_visible) return;
  if (!targets.create_recorder_window()) return;
  const std::optional<bool> visible = targets.is_recorder_visible();
  if (!visible) return;
  if (action == ShortcutAction::ToggleRecorder && !*visible) {
    if (targets.open_recorder_bar) [[maybe_unused]] auto opened = targets.open_recorder_bar();
    return;
  }
  const bool is_recording = targets.is_recording && targets.is_recording();
  auto* shortcuts = app.states().find<settings::Shortcuts>();
  const settings::ShortcutSettings current =
      shortcuts != nullptr ? settings::current_shortcut_settings(*shortcuts) : settings::default_shortcut_settings();
  const bool immediate = is_recording || current.capture_immediately;
  if (!immediate && targets.show_recorder_window) {
    // The bar's own failure is dropped: the event still lets an open bar act.
    if (const auto mode = bar_mode(action)) [[maybe_unused]] auto shown = targets.show_recorder_window(*mode);
  }
  json::Value payload = json::Value::object();
  payload.set("action", settings::shortcut_action_info(action).name);
  payload.set("immediate", immediate);
  app.events().emit(kGlobalShortcutEvent, payload);
}

}  // namespace

void handle_global_shortcut(Application& app, ShortcutAction action) {
  const std::optional<ShortcutTargets> targets = targets_of(app);
  if (!targets) return;
  switch (action) {
    case ShortcutAction::CaptureText:
      return handle_text_capture(*targets);
    case ShortcutAction::CaptureSop:
      return handle_sop_capture(app, *targets);
    default:
      return handle_recorder_action(app, *targets, action);
  }
}

}  // namespace vantorix::app
