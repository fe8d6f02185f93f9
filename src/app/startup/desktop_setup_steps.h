#pragma once

#include "app/startup/setup_steps.h"
#include "app/web_shell/asset_scope.h"
#include "platform/media_files.h"

namespace vantorix::app {

// The setup steps of a real start: the user's folders of the XDG rules, the library's own repairs
// and the web shell's set of opened folders.
// Main thread only.
class DesktopSetupSteps final : public SetupSteps {
 public:
  // `opened_folders` and `media` outlive the steps (run() owns them for the whole process).
  DesktopSetupSteps(web_shell::AssetScope& opened_folders, platform::MediaFiles& media)
      : opened_folders_(opened_folders), media_(media) {}

  common::Result<std::filesystem::path> prepare_library_root() override;
  void recover_interrupted_projects(const library::Library& library) override;
  void migrate_stored_edit_states(const library::Library& library) override;
  common::Result<void> allow_folder(const std::filesystem::path& folder) override;
  common::Result<std::filesystem::path> cache_folder() override;
  common::Result<std::filesystem::path> data_folder() override;
  common::Result<void> create_folder(const std::filesystem::path& folder) override;
  void remove_folder(const std::filesystem::path& folder) override;
  void remove_write_leftovers(const library::Library& library, const std::filesystem::path& data_folder) override;

 private:
  web_shell::AssetScope& opened_folders_;
  platform::MediaFiles& media_;
};

}  // namespace vantorix::app
