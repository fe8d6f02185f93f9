/*
 * Sets up the local MCP server's state when the application starts. Two environment variables may
 * replace the bridge's default waits; the state is then loaded, registered and started, with a
 * callback that sends its requests to the library window through the event hub.
 */
#include "app/startup/local_mcp_setup.h"

#include "agents/doc_export_images.h"
#include "agents/local_mcp_state.h"
#include "app/startup/application.h"
#include "common/clock.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace vantorix::app {
namespace {

constexpr std::string_view kLibraryWindowLabel = "main";

std::optional<std::string_view> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

void override_wait(std::chrono::milliseconds& wait, std::optional<std::string_view> text) {
  if (!text) return;
  std::uint64_t milliseconds = 0;
  const char* end = text->data() + text->size();
  auto [next, error] = std::from_chars(text->data(), end, milliseconds);
  // The whole text must be digits that fit 64 bits: "250" sets 250 ms, while an empty text,
  // "250ms" (parsing stops before the end) and "-5" (an unsigned number takes no sign) change
  // nothing.
  if (!text->empty() && error == std::errc() && next == end) wait = std::chrono::milliseconds(milliseconds);
}

}  // namespace

agents::BridgeWaits local_mcp_waits(std::optional<std::string_view> host_ready_ms,
                                    std::optional<std::string_view> answer_ms) {
  agents::BridgeWaits waits;
  override_wait(waits.host_ready, host_ready_ms);
  override_wait(waits.answer, answer_ms);
  return waits;
}

void register_local_mcp_state(Application& app, const std::filesystem::path& data_folder) {
  // The callback below keeps a reference to this hub, so the hub must outlive the state.
  web_shell::EventHub& events = app.events();
  // Delivery is not awaited: a window that is not there, or not listening, leaves the request
  // to its answer time.
  auto send = [&events](const common::json::Value& payload) -> common::Result<void> {
    events.emit_to(kLibraryWindowLabel, agents::kLocalMcpRequestEvent, payload);
    return {};
  };
  app.states().manage(agents::LocalMcpState::load(agents::LocalMcpState::Parts{
      data_folder, std::move(send),
      local_mcp_waits(variable("VANTORIX_LOCAL_MCP_HOST_READY_MS"), variable("VANTORIX_LOCAL_MCP_ANSWER_MS")),
      agents::EndpointLimits{}, &common::now_unix_ms}));
  // Started through the registry's object, since the loaded value was handed over to manage.
  if (auto* state = app.states().find<agents::LocalMcpState>()) state->start_server();
  app.states().manage(agents::DocExportImages{});
}

}  // namespace vantorix::app
