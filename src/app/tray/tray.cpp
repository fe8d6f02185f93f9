#include "app/tray/tray.h"

#include "app/startup/application.h"
#include "app/tray/tray_icon_image.h"
#include "app/windows/library_window.h"
#include "app/windows/windows.h"
#include "common/json/value.h"

#include <utility>

namespace vantorix::app {

namespace {

namespace json = common::json;

constexpr std::string_view kRecordModePrefix = "record-";

struct Snapshot {
  std::optional<std::string> upload_destination;
  std::shared_ptr<const TrayLink> icon;
};

// Copied under the state's lock, released before anything is built. A poisoned lock counts as
// no destination; the icon is still found.
Snapshot snapshot(Application& app) {
  auto* state = app.states().find<TrayState>();
  if (state == nullptr) return {};
  auto locked = state->lock();
  if (locked.is_poisoned()) return {std::nullopt, locked.recover().icon};
  return {locked->upload_destination, locked->icon};
}

// The Shortcut row whose id is `id`, if any.
const TrayMenuEntry* shortcut_row(std::string_view id) {
  for (const auto& entry : kTrayMenuTable) {
    if (entry.kind == TrayEntryKind::Shortcut && entry.id == id) return &entry;
  }
  return nullptr;
}

// An action that is not joined yet does nothing.
template <class Action, class... Arguments>
void call(const std::function<Action>& action, Arguments&&... arguments) {
  if (action) action(std::forward<Arguments>(arguments)...);
}

}  // namespace

common::Result<void> create_tray_icon(Application& app, TrayLink link) {
  app.states().manage(TrayState{});
  auto shared = std::make_shared<const TrayLink>(std::move(link));
  {
    auto state = app.states().find<TrayState>()->lock();
    state.recover().icon = shared;
  }
  const platform::TrayMenu menu = build_tray_menu(shared->sources, std::nullopt);
  app.events().listen(std::string(kRecentCapturesChangedEvent), [&app](const json::Value&) { refresh_tray(app); });
  const platform::TrayIconLook look{std::string(kTrayIconId), tray_icon_png(), std::string(kTrayTooltip)};
  return shared->tray->create_icon(look, menu, [&app](const std::string& id) { handle_menu_event(app, id); });
}

void refresh_tray(Application& app) {
  Snapshot current = snapshot(app);
  if (!current.icon) return;
  platform::TrayMenu menu = build_tray_menu(current.icon->sources, current.upload_destination);
  app.runtime().post_main([icon = std::move(current.icon), menu = std::move(menu)] {
    // A failed set leaves the previous menu, which is still usable.
    [[maybe_unused]] auto set = icon->tray->set_menu(std::string(kTrayIconId), menu);
  });
}

void open_settings_section(Application& app, std::string_view section) {
  [[maybe_unused]] auto shown = show_library_window(app, std::nullopt);  // the event still goes out
  json::Value payload = json::Value::object();
  payload.set("section", section);
  app.events().emit_to(kMainWindow, kOpenSettingsEvent, payload);
}

void handle_menu_event(Application& app, std::string_view id) {
  const std::shared_ptr<const TrayLink> icon = snapshot(app).icon;
  if (!icon) return;
  const TrayActions& actions = icon->actions;
  // The specific ids come first: "open-recorder" only ever opens the bar, although its row
  // names the toggling action.
  if (id == "quit") return call(actions.quit);
  if (id == "settings") return open_settings_section(app, "general");
  if (id == "record-gif" || id == "record-studio") {
    return call(actions.open_recorder_bar, id.substr(kRecordModePrefix.size()));
  }
  if (id == "open-recorder") return call(actions.open_recorder_bar, std::nullopt);
  if (id == "open-library") {
    [[maybe_unused]] auto shown = show_library_window(app, std::nullopt);  // a click shows no message
    return;
  }
  if (id == "check-updates") {
    open_settings_section(app, "about");
    return call(actions.check_for_update);
  }
  if (id.starts_with(kRecentCaptureIdPrefix)) {
    return call(actions.reopen_capture_card, id.substr(kRecentCaptureIdPrefix.size()));
  }
  if (const TrayMenuEntry* row = shortcut_row(id)) call(actions.handle_global_shortcut, row->action);
}

}  // namespace vantorix::app
