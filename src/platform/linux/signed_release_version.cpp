/*
 * Looks through a tab-separated comment for a field that names the given version.
 */
#include "platform/linux/signed_release_version.h"

#include <string>

namespace vantorix::platform::linux {

bool names_release_version(std::string_view trusted_comment, std::string_view version) {
  // An empty version would otherwise match a bare "version:" field.
  if (version.empty()) return false;
  const std::string archive_field = "file:vantorix-" + std::string(version) + ".tar.gz";
  const std::string version_field = "version:" + std::string(version);
  while (true) {
    const std::size_t tab = trusted_comment.find('\t');
    const std::string_view field = trusted_comment.substr(0, tab);
    // Whole fields must match, so "version:1.2.30" does not name 1.2.3.
    if (field == archive_field || field == version_field) return true;
    if (tab == std::string_view::npos) return false;
    trusted_comment.remove_prefix(tab + 1);
  }
}

}  // namespace vantorix::platform::linux
