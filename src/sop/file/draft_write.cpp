/*
 * Both overloads end in the settings module's text file writer; the byte overload only views its
 * bytes as characters, so nothing is converted on the way.
 */
#include "sop/file/draft_write.h"

#include "settings/settings_file.h"

namespace vantorix::sop {

common::Result<void> write_file_atomic_mkdir(const std::filesystem::path& target, std::span<const std::byte> bytes) {
  return write_file_atomic_mkdir(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

common::Result<void> write_file_atomic_mkdir(const std::filesystem::path& target, std::string_view text) {
  return settings::write_text_file(target, text);
}

}  // namespace vantorix::sop
