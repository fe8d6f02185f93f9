#include "app/tray/application_tray.h"

#include "app/startup/application.h"

namespace vantorix::app {

TrayLink application_tray_link(Application& app, std::shared_ptr<platform::Tray> tray) {
  TrayLink link{std::move(tray), {}, {}};
  // TODO: once the Shortcuts state exists, the Shortcut rows show the normalised accelerator of
  // their action while shortcuts are enabled and it validates; until then none is registered
  // and no row has one.
  link.sources.shortcut_accelerator = [](std::string_view) { return std::optional<std::string>(); };
  // TODO: once the capture stack state exists, its recent captures whose files exist; until then
  // it is not registered and the list is empty.
  link.sources.recent_captures = [] { return std::vector<settings::Capture>(); };
  link.actions.quit = [&app] { app.exit(0); };
  // TODO: the recorder bar, the capture stack, the shortcut actions and the update check join as
  // those subsystems land; until then their items do nothing.
  return link;
}

}  // namespace vantorix::app
