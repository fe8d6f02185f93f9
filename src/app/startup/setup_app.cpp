#include "app/startup/setup_app.h"

#include "app/cloud/application_cloud_shell.h"

#include "app/links/pending_desktop_link.h"
#include "app/shortcuts/application_shortcut_targets.h"
#include "app/shortcuts/shortcut_registration.h"
#include "app/startup/application.h"
#include "app/startup/local_mcp_setup.h"
#include "app/startup/managed_state.h"
#include "app/startup/sop_setup.h"
#include "app/tray/application_tray.h"
#include "app/updates/update_check_loop.h"
#include "app/updates/updates_state.h"
#include "app/windows/recorder_window.h"
#include "common/clock.h"
#include "context/application_identity.h"
#include "library/export/export_encodings.h"
#include "library/export/export_state.h"
#include "library/import/import_state.h"
#include "library/project/library.h"
#include "recording/window_previews_dir.h"
#include "screenshots/ocr/text_capture.h"
#include "screenshots/screenshot_dir.h"
#include "sop/session/sop_capture.h"
#include "sop/store/sop_path.h"

#include <filesystem>
#include <system_error>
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

common::Result<void> setup_app(Application& app, SetupSteps& steps, const PlatformServices& services,
                               std::span<const std::string> launch_arguments) {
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

  fs::path screenshot_folder = *root / screenshots::kScreenshotsFolderName;
  if (auto prepared = prepare_opened_folder(steps, screenshot_folder); !prepared) return prepared;
  // Resolved once, so that the paths of new screenshots are those that the path checks resolve
  // (a home reached through a link gives both the same form).
  std::error_code unresolved;
  if (fs::path resolved = fs::canonical(screenshot_folder, unresolved); !unresolved) screenshot_folder = resolved;
  // What a text capture cut short left of the screen (its text may be secret) goes first.
  screenshots::remove_stray_text_captures(screenshot_folder);

  auto data = steps.data_folder();
  if (!data) return data.error();
  steps.remove_write_leftovers(library, *data);
  register_managed_state(states,
                         ManagedStateSources{*data, screenshot_folder, std::move(library),
                                             std::make_shared<ApplicationCloudShell>(app, services.opener)},
                         services);

  register_sop_capture(app, *data, *root / sop::kSopsFolderName, services);
  register_local_mcp_state(app, *data);
  states.manage(library::ExportState(services.dialogs));
  // Files being encoded are temporary: they belong in the cache folder.
  states.manage(library::ExportEncodings(services.export_encoders, services.video_pictures, *cache / library::kExportEncodingsFolder));
  states.manage(library::ImportState(services.dialogs, services.media_files));
  states.manage(PendingDesktopLink{});
  handle_launch_desktop_links(app, launch_arguments);
  if (auto tray = create_tray_icon(app, application_tray_link(app, services.tray)); !tray) return tray;
  if (auto bar = create_recorder_window(app); !bar) return bar;
  states.manage(application_shortcut_targets(app));
  load_and_register_shortcuts(app, *data, services.global_shortcuts);
  states.manage(Updates(Updates::Parts{configured_update_endpoint(configured_update_source()),
                                       std::string(context::kVersion), services.make_updater, services.executable,
                                       services.can_replace_executable, &common::now_unix_ms}));
  start_update_check_task(app);
  return {};
}

}  // namespace vantorix::app
