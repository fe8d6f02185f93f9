#include "library/files/folder_size.h"

#include <system_error>

namespace vantorix::library {

namespace fs = std::filesystem;

std::uint64_t folder_size_bytes(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return 0;
  std::uint64_t total = 0;
  for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
    // The kind comes from the listing where it can, else from the entry itself; never a link's target.
    const fs::file_status status = entries->symlink_status(error);
    if (error) continue;
    if (fs::is_directory(status)) {
      total += folder_size_bytes(entries->path());
    } else if (fs::is_regular_file(status)) {
      const std::uintmax_t size = entries->file_size(error);
      if (!error) total += size;
    }
  }
  return total;
}

}  // namespace vantorix::library
