/*
 * Loads and saves the server's switch and port as one JSON record in the data folder.
 */
#include "settings/local_mcp_settings.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

LocalMcpSettings load_local_mcp_settings(const std::filesystem::path& data_folder) {
  auto stored = load_record_file<LocalMcpSettings>(data_folder / kLocalMcpSettingsFileName);
  // A low port discards the whole record: enabled with port 80 loads as disabled with port 47823.
  if (!stored || stored->port < kLowestLocalMcpPort) return LocalMcpSettings{};
  return *stored;
}

common::Result<void> write_local_mcp_settings(const std::filesystem::path& data_folder, const LocalMcpSettings& settings) {
  return save_record_file(data_folder / kLocalMcpSettingsFileName, settings, kOwnerOnly);
}

}  // namespace vantorix::settings
