/*
 * Holds the local MCP server together: it loads settings and tokens, starts and stops the listener
 * to match the settings, and reports the result. Changes to settings go to disk, then to memory,
 * then to the listener, while token changes go straight to the token store that the request
 * threads also read. Successful changes answer with a freshly built status. A listener that fails
 * to start is reported through that status rather than as a failed call.
 */
#include "agents/local_mcp_state.h"

#include "agents/permission_gate.h"
#include "common/json/json.h"
#include "settings/settings_file.h"

#include <utility>

namespace vantorix::agents {

using settings::LocalMcpSettings;
using settings::LocalMcpStatus;

// Lives on the heap because the accept thread keeps a reference to request_threads, which must
// stay at the same address when the LocalMcpState is moved.
struct LocalMcpState::Shared {
  std::filesystem::path data_folder;
  common::Guarded<LocalMcpSettings> settings;
  std::shared_ptr<TokenStore> tokens;
  std::shared_ptr<McpBridge> bridge;
  std::shared_ptr<const MessageHandler> handler;
  EndpointLimits limits;
  // Declared before the listener: request threads outlive the listener that started them.
  RequestThreads request_threads;
  common::Guarded<std::optional<ListenerHandle>> listener;
  common::Guarded<std::optional<std::string>> last_start_error;

  // The order matters: stopping the listener joins its accept thread, so no new request thread can
  // start. Then the bridge ends its waits, which could otherwise hold up request threads, and the
  // remaining connections are cancelled before the members go.
  ~Shared() {
    {
      // Even a poisoned lock must not keep the accept thread from being stopped.
      auto running = listener.lock_ignoring_poison();
      if (running->has_value()) stop_local_mcp_server(**running);
    }
    bridge->shut_down();
    request_threads.cancel_all();
  }
};

LocalMcpState LocalMcpState::load(Parts parts) {
  auto shared = std::make_unique<Shared>();
  shared->data_folder = parts.data_folder;
  *shared->settings.lock() = settings::load_local_mcp_settings(parts.data_folder);
  const auto starting_file = settings::is_token_file_unreadable(parts.data_folder)
                                 ? TokenStore::StartingFile::Unreadable
                                 : TokenStore::StartingFile::Read;
  shared->tokens = std::make_shared<TokenStore>(parts.data_folder, settings::load_token_file(parts.data_folder).tokens,
                                                std::move(parts.clock), starting_file);
  shared->bridge = std::make_shared<McpBridge>(std::move(parts.send_to_library_window), parts.waits);
  // The handler holds its own pointer to the bridge, so the bridge lives as long as the handler
  // does. Forwarding is handed to the gate as a callback, so a message gets from here to the
  // bridge only if the gate calls it.
  shared->handler = std::make_shared<const MessageHandler>(
      [bridge = shared->bridge](const common::json::Value& message, const settings::Permissions& permissions) {
        return mcp_gate_tool_call(
            message, permissions,
            [&bridge](const common::json::Value& forwarded, const settings::Permissions& granted) {
              return bridge->forward(forwarded, granted);
            });
      });
  shared->limits = parts.limits;
  return LocalMcpState(std::move(shared));
}

LocalMcpState::LocalMcpState(std::unique_ptr<Shared> shared) : shared_(std::move(shared)) {}
// Defaulted here because Shared is complete only in this file, and destroying or replacing the
// pointer needs the complete type.
LocalMcpState::LocalMcpState(LocalMcpState&&) noexcept = default;
LocalMcpState& LocalMcpState::operator=(LocalMcpState&&) noexcept = default;
LocalMcpState::~LocalMcpState() = default;

McpBridge& LocalMcpState::bridge() { return *shared_->bridge; }

const std::filesystem::path& LocalMcpState::data_folder() const { return shared_->data_folder; }

// Returns a copy, so the settings lock is free again before a caller takes another one.
LocalMcpSettings LocalMcpState::current_settings() {
  auto settings = shared_->settings.lock();
  if (settings.is_poisoned()) return LocalMcpSettings{};
  return *settings;
}

void LocalMcpState::start_server() {
  const LocalMcpSettings wanted = current_settings();
  // Held to the end, so two calls cannot both find no listener and start one each.
  auto listener = shared_->listener.lock();
  if (listener.is_poisoned()) return;
  const bool is_running = listener->has_value();
  // The two early returns leave the last start error as it was.
  if (is_running && wanted.enabled && (*listener)->port() == wanted.port) return;
  if (!is_running && !wanted.enabled) return;

  std::optional<std::string> outcome;
  if (is_running) {
    std::optional<ListenerHandle> old = std::move(*listener);
    // A moved-from optional still has a value; without the reset, a failed or unwanted start would
    // leave the server reported as running.
    listener->reset();
    stop_local_mcp_server(*old);
  }
  if (wanted.enabled) {
    // The counter and waiting list are new for each listener: requests still finishing from the
    // old one count on theirs and take no places here. Tokens and handler are shared with the old
    // one.
    ConnectionContext context{wanted.port,
                              shared_->tokens,
                              shared_->handler,
                              std::make_shared<std::atomic<std::size_t>>(0),
                              std::make_shared<common::WaitingHeads>(),
                              shared_->limits};
    auto started = start_listener(wanted.port, std::move(context), shared_->request_threads);
    if (started) {
      listener->emplace(std::move(*started));
    } else {
      outcome = started.error();
    }
  }
  // Taken while the listener lock is still held, so the error belongs to the attempt just made; a
  // success or a plain stop stores no error and clears an older one.
  auto error = shared_->last_start_error.lock();
  if (!error.is_poisoned()) *error = std::move(outcome);
}

// Each lock is released before the next is taken, so the parts may come from slightly different
// moments, and this must not be called with one of them held.
LocalMcpStatus LocalMcpState::status() {
  const LocalMcpSettings settings = current_settings();
  bool is_running = false;
  {
    auto listener = shared_->listener.lock();
    is_running = !listener.is_poisoned() && listener->has_value();
  }
  std::optional<std::string> error;
  {
    auto last = shared_->last_start_error.lock();
    if (!last.is_poisoned()) error = *last;
  }
  const auto tokens = shared_->tokens->newest_first();
  auto status = settings::local_mcp_status(settings, tokens, is_running, std::move(error));
  if (auto unreadable = shared_->tokens->unreadable_file()) status.unreadable_token_file = unreadable->string();
  return status;
}

common::Result<LocalMcpStatus> LocalMcpState::save_settings(const LocalMcpSettings& wanted) {
  if (wanted.port < settings::kLowestLocalMcpPort) return common::AppError::message(std::string(kChooseAPort));
  // Written before memory changes, so a failed write leaves the current settings and the listener
  // untouched.
  if (auto written = settings::write_local_mcp_settings(shared_->data_folder, wanted); !written) return written.error();
  {
    auto settings = shared_->settings.lock();
    if (settings.is_poisoned()) return common::AppError::message(std::string(settings::kSettingsUnavailable));
    *settings = wanted;
  }
  {
    // Cleared here because start_server may return early without touching it, for instance when a
    // server that was off stays off after a failed start.
    auto error = shared_->last_start_error.lock();
    if (!error.is_poisoned()) error->reset();
  }
  start_server();
  return status();
}

common::Result<settings::NewTokenReply> LocalMcpState::create_token(std::string_view name,
                                                                    std::optional<settings::TokenAccess> access,
                                                                    std::optional<settings::Permissions> permissions) {
  auto text = shared_->tokens->create(name, access, permissions);
  if (!text) return text.error();
  // The status is read after the token was made, so its list already reflects the change.
  return settings::NewTokenReply{std::move(*text), status()};
}

common::Result<settings::NewTokenReply> LocalMcpState::rotate_token(std::string_view id) {
  auto text = shared_->tokens->rotate(id);
  if (!text) return text.error();
  return settings::NewTokenReply{std::move(*text), status()};
}

common::Result<LocalMcpStatus> LocalMcpState::set_token_permissions(std::string_view id,
                                                                    const settings::Permissions& permissions) {
  if (auto changed = shared_->tokens->set_permissions(id, permissions); !changed) return changed.error();
  return status();
}

common::Result<LocalMcpStatus> LocalMcpState::revoke_token(std::string_view id) {
  if (auto revoked = shared_->tokens->revoke(id); !revoked) return revoked.error();
  return status();
}

}  // namespace vantorix::agents
