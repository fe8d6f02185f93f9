#include "app/startup/desktop_setup_steps.h"

#include "agents/doc_export.h"
#include "common/app_folders.h"
#include "common/atomic_file.h"
#include "library/edit/stored_edit_state_migration.h"
#include "library/project/library_root.h"
#include "library/project/project_recovery.h"
#include "library/project/write_leftovers.h"
#include "screenshots/screenshot_dir.h"
#include "sop/store/sop_path.h"

#include <system_error>

namespace vantorix::app {

namespace fs = std::filesystem;

common::Result<fs::path> DesktopSetupSteps::prepare_library_root() { return library::prepare_library_root(); }

void DesktopSetupSteps::recover_interrupted_projects(const library::Library& library) {
  library::recover_interrupted_projects(library, media_);
}

void DesktopSetupSteps::migrate_stored_edit_states(const library::Library& library) {
  library::migrate_stored_edit_states(library);
}

common::Result<void> DesktopSetupSteps::allow_folder(const fs::path& folder) {
  return opened_folders_.open_folder(folder);
}

common::Result<fs::path> DesktopSetupSteps::cache_folder() { return common::app_cache_dir(); }

common::Result<fs::path> DesktopSetupSteps::data_folder() { return common::app_data_dir(); }

common::Result<void> DesktopSetupSteps::create_folder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return common::AppError::file(error);
  return {};
}

void DesktopSetupSteps::remove_folder(const fs::path& folder) {
  // Folders of older releases only take room; one that cannot be removed does no harm.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

void DesktopSetupSteps::remove_write_leftovers(const library::Library& library, const fs::path& data_folder) {
  common::remove_atomic_write_leftovers(data_folder);
  library::remove_project_write_leftovers(library);
  // New screenshots are written under hidden temporary names there before they are named.
  common::remove_atomic_write_leftovers(library.root() / screenshots::kScreenshotsFolderName);
  // A save of a guide draft cut short leaves a temporary document of up to 8 MiB.
  common::remove_atomic_write_leftovers(library.root() / sop::kSopsFolderName);
  // An agent's documentation export cut short leaves an archive of up to 300 MiB, hidden.
  common::remove_atomic_write_leftovers(library.root() / agents::kDocExportsFolder);
}

}  // namespace vantorix::app
