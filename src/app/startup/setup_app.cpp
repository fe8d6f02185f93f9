#include "app/startup/setup_app.h"

#include "app/startup/application.h"
#include "app/startup/managed_state.h"
#include "app/tray/application_tray.h"
#include "library/export/export_state.h"
#include "library/import/import_state.h"
#include "library/project/library.h"
#include "recording/window_previews_dir.h"
#include "screenshots/screenshot_dir.h"

#include <filesystem>
#include <utility>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;

// Where older releases kept the window previews and the screenshots.
constexpr std::string_view kOldWindowPreviewsFolderName = ".window-previews";
constexpr std::string_view kOldScreenshotsCacheFolderName = "screenshots";

// Creates the folder and opens it to the web views; either failure ends the start-up.
common::Result<void> prepare_opened_folder(SetupSteps& steps, const fs::path& folder) {
  if (auto created = steps.create_folder(folder); !created) return created;
  return steps.allow_folder(folder);
}

}  // namespace

common::Result<void> setup_app(Application& app, SetupSteps& steps, const PlatformServices& services) {
  StateRegistry& states = app.states();

  auto root = steps.prepare_library_root();
  if (!root) return root.error();
  library::Library library(*root, services.trash);
  // Projects left half done by the last run are settled before anything can read them.
  steps.recover_interrupted_projects(library);
  steps.migrate_stored_edit_states(library);
  if (auto opened = steps.allow_folder(*root); !opened) return opened;

  auto cache = steps.cache_folder();
  if (!cache) return cache.error();
  const fs::path previews = *cache / recording::kWindowPreviewsFolderName;
  if (auto prepared = prepare_opened_folder(steps, previews); !prepared) return prepared;
  steps.remove_folder(*root / kOldWindowPreviewsFolderName);
  states.manage(recording::WindowPreviewsDir{previews});
  steps.remove_folder(*cache / kOldScreenshotsCacheFolderName);

  const fs::path screenshot_folder = *root / screenshots::kScreenshotsFolderName;
  if (auto prepared = prepare_opened_folder(steps, screenshot_folder); !prepared) return prepared;

  auto data = steps.data_folder();
  if (!data) return data.error();
  steps.remove_write_leftovers(library, *data);
  register_managed_state(states, ManagedStateSources{*data, screenshot_folder, std::move(library)}, services);

  // TODO: once SOP capture exists, the drafts in the root's "sops" folder that were left
  // capturing are marked done here, and then its settings state ("sop-capture.json") registered.
  // TODO: once the local MCP server exists, its state ("local-mcp.json", "local-mcp-tokens.json")
  // is built here, the server started when enabled (a failure kept in the state), and registered.
  states.manage(library::ExportState(services.dialogs));
  states.manage(library::ImportState(services.dialogs, services.media_files));
  // TODO: once desktop links exist, the pending link (none) is registered here and a link among
  // the launch arguments stored, the library window shown and the link announced.
  // TODO: once windows report their events, the main window's close handling is attached here
  // (until then the host's close request hides it, Windows::close_requested).
  if (auto tray = create_tray_icon(app, application_tray_link(app, services.tray)); !tray) return tray;
  // TODO: once they exist, in this order: the recorder bar window (its failure ends the start-up),
  // the global shortcuts ("shortcuts.json"), and the update state with its check task.
  return {};
}

}  // namespace vantorix::app
