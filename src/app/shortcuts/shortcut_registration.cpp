#include "app/shortcuts/shortcut_registration.h"

#include "app/shortcuts/shortcut_actions.h"
#include "app/startup/application.h"
#include "app/tray/tray.h"
#include "settings/shortcut_text.h"

#include <array>
#include <optional>
#include <utility>

namespace vantorix::app {
namespace {

using settings::ShortcutAction;
using settings::ShortcutSettings;

// The actions that give up a combination another action uses at start-up, and those they give
// it up to, in the order they are looked at.
constexpr std::array<ShortcutAction, 3> kYieldingActions = {ShortcutAction::CapturePreviousArea,
                                                            ShortcutAction::CaptureWindow, ShortcutAction::SelfTimer};
constexpr std::array<ShortcutAction, 7> kPrevailingActions = {
    ShortcutAction::ToggleRecorder, ShortcutAction::CaptureArea, ShortcutAction::CaptureScreen,
    ShortcutAction::Record,         ShortcutAction::ScrollCapture, ShortcutAction::CaptureText,
    ShortcutAction::CaptureSop};

// The identity of the action's shortcut when it has a valid one.
std::optional<std::uint32_t> valid_identity(const ShortcutSettings& settings, ShortcutAction action) {
  const auto text = settings::accelerator_for_action(settings, action);
  if (!text) return std::nullopt;
  auto parsed = settings::validate_shortcut(*text);
  if (!parsed) return std::nullopt;
  return parsed->identity();
}

// A stored file that gives one of the yielding actions the combination of another action (as a
// default filling a missing key can) leaves the yielding one without a shortcut.
void resolve_start_up_conflicts(ShortcutSettings& settings) {
  for (const ShortcutAction yielding : kYieldingActions) {
    const auto identity = valid_identity(settings, yielding);
    if (!identity) continue;
    for (const ShortcutAction prevailing : kPrevailingActions) {
      if (valid_identity(settings, prevailing) == identity) {
        settings.*settings::shortcut_action_info(yielding).field = std::nullopt;
        break;
      }
    }
  }
}

}  // namespace

void load_and_register_shortcuts(Application& app, const std::filesystem::path& data_folder,
                                 std::shared_ptr<platform::GlobalShortcuts> facility) {
  ShortcutSettings loaded = settings::default_shortcut_settings();
  if (auto stored = settings::read_shortcut_settings(data_folder)) {
    loaded = *std::move(stored);
    resolve_start_up_conflicts(loaded);
  }
  // Presses arrive on the facility's own thread; their actions run on the main thread.
  facility->set_handler([&app](const platform::ShortcutEvent& event) {
    app.runtime().post_main([&app, event] { on_global_shortcut(app, event); });
  });
  app.states().manage(settings::Shortcuts(data_folder, std::move(loaded), std::move(facility)));
  register_shortcuts(*app.states().find<settings::Shortcuts>(), Suspension::Active);
  refresh_tray(app);
}

void register_shortcuts(settings::Shortcuts& shortcuts, Suspension suspension) {
  platform::GlobalShortcuts& facility = shortcuts.facility();
  facility.unregister_all();
  settings::Shortcuts::Registered registered;
  settings::Shortcuts::Errors errors;
  const ShortcutSettings current = settings::current_shortcut_settings(shortcuts);
  if (suspension == Suspension::Active && current.enabled) {
    for (const auto& info : settings::kShortcutActions) {
      const auto text = settings::accelerator_for_action(current, info.action);
      if (!text) continue;
      auto parsed = settings::validate_shortcut(*text);
      if (!parsed) {
        errors.emplace(info.action, parsed.error().display());
        continue;
      }
      // Whatever the desktop's reason, the user reads one sentence; the reason is the desktop's.
      if (auto accepted = facility.register_shortcut(*parsed); !accepted) {
        errors.emplace(info.action, std::string(kShortcutRefused));
        continue;
      }
      registered.emplace(parsed->identity(), info.action);
    }
  }
  if (auto locked = shortcuts.registered().lock(); !locked.is_poisoned()) *locked = std::move(registered);
  if (suspension == Suspension::Suspended) return;
  if (auto locked = shortcuts.errors().lock(); !locked.is_poisoned()) *locked = std::move(errors);
}

void on_global_shortcut(Application& app, const platform::ShortcutEvent& event) {
  if (event.state != platform::KeyState::Pressed) return;
  auto* shortcuts = app.states().find<settings::Shortcuts>();
  if (shortcuts == nullptr) return;
  std::optional<ShortcutAction> action;
  {
    auto registered = shortcuts->registered().lock();
    if (registered.is_poisoned()) return;
    if (auto found = registered->find(event.accelerator.identity()); found != registered->end()) action = found->second;
  }
  if (action) handle_global_shortcut(app, *action);
}

}  // namespace vantorix::app
