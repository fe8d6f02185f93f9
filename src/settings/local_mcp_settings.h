#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kLocalMcpSettingsFileName = "local-mcp.json";
inline constexpr std::uint16_t kDefaultLocalMcpPort = 47823;
// Ports below this one are the system's; a stored one switches the server off.
inline constexpr std::uint16_t kLowestLocalMcpPort = 1024;

// The local MCP server (`local-mcp.json`). Both keys are defaulted to their initializers.
struct LocalMcpSettings {
  bool enabled = false;
  std::uint16_t port = kDefaultLocalMcpPort;

  friend bool operator==(const LocalMcpSettings&, const LocalMcpSettings&) = default;
};

constexpr auto json_record(json::Tag<LocalMcpSettings>) {
  return json::record<LocalMcpSettings>("LocalMcpSettings", json::defaulted("enabled", &LocalMcpSettings::enabled),
                                        json::defaulted("port", &LocalMcpSettings::port));
}

// `local-mcp.json` of the data folder; the defaults when it is missing, does not read, or holds
// a port below 1024 (which also switches the server off).
LocalMcpSettings load_local_mcp_settings(const std::filesystem::path& data_folder);
// Replaces `local-mcp.json` with the pretty record, readable by its owner only; a File error
// leaves the old file.
common::Result<void> write_local_mcp_settings(const std::filesystem::path& data_folder, const LocalMcpSettings& settings);

}  // namespace vantorix::settings
