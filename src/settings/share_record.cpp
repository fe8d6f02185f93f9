/*
 * Stores a screenshot's share link beside it. Writing skips save_record_file because that helper
 * would produce the pretty form.
 */
#include "settings/share_record.h"

#include "settings/settings_file.h"

namespace vantorix::settings {

std::optional<ShareRecord> read_share_record(const std::filesystem::path& file) {
  return load_record_file<ShareRecord>(file);
}

common::Result<void> write_share_record(const std::filesystem::path& file, const ShareRecord& record) {
  return write_text_file(file, json::to_compact(record));
}

}  // namespace vantorix::settings
