#pragma once

#include "app/startup/platform_services.h"
#include "common/result.h"
#include "support/command_harness.h"
#include "support/temporary_home.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vantorix::test_support {

// The application as run() assembles it, in a temporary home, with the whole command table, the
// real setup hook and fakes for the platform services; no web server and no host on screen.
// Call setup() first, as the start-up does.
class AssembledApp {
 public:
  AssembledApp();

  // The setup hook with the real start-up steps.
  common::Result<void> setup();

  // The reply of a call from the main window: its JSON or bytes, or its failure marked "!";
  // "<no reply>" for a name the dispatcher leaves to the shell.
  std::string call(std::string name, std::string_view arguments);

  TemporaryHome& home() { return home_; }
  // Where the start-up finds the library, the settings and the cache.
  std::filesystem::path library_root() const { return home_.home() / "Vantorix"; }
  std::filesystem::path data_folder() const { return home_.data_home() / "com.vantorix.desktop"; }
  std::filesystem::path cache_folder() const { return home_.cache_home() / "com.vantorix.desktop"; }

  app::Application& application() { return harness_.application(); }
  app::StateRegistry& states() { return harness_.states(); }
  app::web_shell::AssetScope& opened_folders() { return harness_.opened_folders(); }
  app::PlatformServices& services() { return services_; }

 private:
  TemporaryHome home_;
  CommandHarness harness_;
  app::PlatformServices services_;
};

}  // namespace vantorix::test_support
