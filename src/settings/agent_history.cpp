/*
 * Reads an edit history through the shared record loader, with an empty history as fallback.
 */
#include "settings/agent_history.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

HistoryFile load_history_file(const std::filesystem::path& file) {
  return load_record_file<HistoryFile>(file).value_or(HistoryFile{});
}

}  // namespace vantorix::settings
