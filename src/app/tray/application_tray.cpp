#include "app/tray/application_tray.h"

#include "app/shortcuts/shortcut_actions.h"
#include "app/startup/application.h"
#include "app/updates/update_commands.h"
#include "app/windows/capture_stack_window.h"
#include "app/windows/recorder_window.h"
#include "screenshots/stack/capture_stack.h"
#include "screenshots/stack/stack_commands.h"
#include "settings/shortcut_text.h"
#include "settings/shortcuts_state.h"

namespace vantorix::app {
namespace {

// The normalised text of the action's shortcut while shortcuts are enabled and it validates.
std::optional<std::string> tray_shortcut_accelerator(Application& app, std::string_view name) {
  auto* shortcuts = app.states().find<settings::Shortcuts>();
  const auto action = settings::shortcut_action_named(name);
  if (shortcuts == nullptr || !action) return std::nullopt;
  const settings::ShortcutSettings current = settings::current_shortcut_settings(*shortcuts);
  if (!current.enabled) return std::nullopt;
  const auto text = settings::accelerator_for_action(current, *action);
  if (!text || !settings::validate_shortcut(*text)) return std::nullopt;
  return settings::normalize_shortcut(*text);
}

}  // namespace

TrayLink application_tray_link(Application& app, std::shared_ptr<platform::Tray> tray) {
  TrayLink link{std::move(tray), {}, {}};
  link.sources.shortcut_accelerator = [&app](std::string_view name) { return tray_shortcut_accelerator(app, name); };
  link.sources.recent_captures = [&app] {
    auto* stack = app.states().find<screenshots::CaptureStack>();
    return stack != nullptr ? screenshots::recent_captures_on_disk(*stack) : std::vector<settings::Capture>();
  };
  link.actions.quit = [&app] { app.exit(0); };
  link.actions.handle_global_shortcut = [&app](std::string_view name) {
    if (const auto action = settings::shortcut_action_named(name)) handle_global_shortcut(app, *action);
  };
  // The outcome reaches the interface by the update events alone; an answer has no one to go to.
  link.actions.check_for_update = [&app] {
    app.runtime().post_blocking([&app] { [[maybe_unused]] auto checked = check_for_update(app); });
  };
  link.actions.open_recorder_bar = [&app](std::optional<std::string_view> mode) {
    // The tray has nowhere to show a failure; the bar's own sentence is in the log of its build.
    (void)open_recorder_bar(app, mode);
  };
  link.actions.reopen_capture_card = [&app](std::string_view capture_id) {
    auto* stack = app.states().find<screenshots::CaptureStack>();
    auto desktop = CaptureStackDesktop::of(app);
    if (stack == nullptr || !desktop) return;
    // The tray has nowhere to show a failure: a capture gone since the menu was built stays gone.
    (void)screenshots::reopen_capture_card(*stack, *desktop, capture_id);
  };
  return link;
}

}  // namespace vantorix::app
