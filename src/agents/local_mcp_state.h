#pragma once

#include "agents/local_mcp_listener.h"
#include "agents/mcp_bridge.h"
#include "agents/token_store.h"
#include "common/guarded.h"
#include "common/result.h"
#include "settings/local_mcp_settings.h"
#include "settings/local_mcp_status.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::agents {

inline constexpr std::string_view kChooseAPort = "Choose a port from 1024 to 65535";

// What the local MCP server is made of for the whole run: its settings, the token store, the
// bridge to the library window, the running listener and why the last start failed. Each part
// has its own lock; the listener lock is taken before the last-start-error lock, never after.
// Going away stops the listener, ends every wait on the bridge and joins the request threads.
// Thread-safe: commands run on the main thread, request threads share the store and bridge.
class LocalMcpState {
 public:
  using synchronisation = common::SynchronisesItself;

  struct Parts {
    std::filesystem::path data_folder;
    LibraryWindowSender send_to_library_window;
    BridgeWaits waits;
    EndpointLimits limits;
    TokenStore::Clock clock;
  };

  // The settings and tokens stored in the data folder (their defaults when missing or
  // unreadable), no listener and no error yet.
  static LocalMcpState load(Parts parts);

  LocalMcpState(LocalMcpState&&) noexcept;
  LocalMcpState& operator=(LocalMcpState&&) noexcept;
  ~LocalMcpState();

  // Brings the listener in line with the settings: keeps one that runs on the wanted port,
  // stops one no longer wanted, starts one when wanted, keeping a failure as the last start error.
  void start_server();

  settings::LocalMcpStatus status();
  common::Result<settings::LocalMcpStatus> save_settings(const settings::LocalMcpSettings& settings);
  common::Result<settings::NewTokenReply> create_token(std::string_view name,
                                                       std::optional<settings::TokenAccess> access,
                                                       std::optional<settings::Permissions> permissions);
  common::Result<settings::NewTokenReply> rotate_token(std::string_view id);
  common::Result<settings::LocalMcpStatus> set_token_permissions(std::string_view id,
                                                                 const settings::Permissions& permissions);
  common::Result<settings::LocalMcpStatus> revoke_token(std::string_view id);

  McpBridge& bridge();
  // The application's data folder, which holds the settings and the tokens; fixed for the run.
  const std::filesystem::path& data_folder() const;
  // The current settings; off on port 47823 when their lock is poisoned.
  settings::LocalMcpSettings current_settings();

 private:
  struct Shared;
  explicit LocalMcpState(std::unique_ptr<Shared> shared);

  std::unique_ptr<Shared> shared_;
};

}  // namespace vantorix::agents
