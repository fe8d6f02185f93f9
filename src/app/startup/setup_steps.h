#pragma once

#include "common/result.h"
#include "library/project/library.h"

#include <filesystem>

namespace vantorix::app {

// What the setup hook asks of the world: the per-user folders, the folders opened to the web
// views, and the start-up repairs of the library. The hook decides the order and which failures
// end the start-up; the steps do the work (DesktopSetupSteps), or record it in a test.
// Main thread only.
class SetupSteps {
 public:
  virtual ~SetupSteps() = default;

  // The library root, created with its parents: "Could not find your Videos folder" or a file
  // error.
  virtual common::Result<std::filesystem::path> prepare_library_root() = 0;
  // Interrupted imports, transcripts and recordings repaired; never fails.
  virtual void recover_interrupted_projects(const library::Library& library) = 0;
  // Edit states stored in an older form rewritten; never fails.
  virtual void migrate_stored_edit_states(const library::Library& library) = 0;
  // The folder and everything below it opened to the web views.
  virtual common::Result<void> allow_folder(const std::filesystem::path& folder) = 0;
  // The application's cache and data folders, resolved now; nothing is created.
  virtual common::Result<std::filesystem::path> cache_folder() = 0;
  virtual common::Result<std::filesystem::path> data_folder() = 0;
  // Creates the folder with its parents (0777 less the umask); a file error when it cannot be.
  virtual common::Result<void> create_folder(const std::filesystem::path& folder) = 0;
  // Removes the folder with everything in it; a missing folder or a failure is ignored.
  virtual void remove_folder(const std::filesystem::path& folder) = 0;
  // Removes the temporary files of atomic writes that the last run left unfinished, in the data
  // folder, in every project folder and in the screenshot folder, and nothing else; never fails.
  virtual void remove_write_leftovers(const library::Library& library, const std::filesystem::path& data_folder) = 0;
};

}  // namespace vantorix::app
