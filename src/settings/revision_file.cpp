/*
 * Reads a save counter through the shared record loader, so a failed load counts as 0.
 */
#include "settings/revision_file.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

std::uint64_t load_revision(const std::filesystem::path& file) {
  return load_record_file<RevisionFile>(file).value_or(RevisionFile{}).revision;
}

}  // namespace vantorix::settings
