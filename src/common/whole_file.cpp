/*
 * Reads files through a fixed buffer into a string, with a limit that read_whole_file sets too
 * high to reach.
 */
#include "common/whole_file.h"

#include "common/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

namespace vantorix::common {

Result<std::optional<std::string>> read_whole_file_within(const std::filesystem::path& path, std::size_t max_bytes) {
  auto file = FileDescriptor::open(path, O_RDONLY);
  if (!file) return file.error();
  std::string content;
  // A regular file's size is known: its content is read into one allocation.
  struct stat facts {};
  if (::fstat(file->get(), &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_size > 0) {
    content.reserve(std::min(static_cast<std::size_t>(facts.st_size), max_bytes) + 1);
  }
  char buffer[65536];
  while (content.size() <= max_bytes) {
    // Asks for one byte beyond the limit to tell a full file from a larger one: with a limit of
    // 10, an eleventh byte ends the loop and gives none.
    const std::size_t wanted = std::min(sizeof buffer, max_bytes - content.size() + 1);
    const ssize_t count = ::read(file->get(), buffer, wanted);
    if (count == 0) return std::optional<std::string>(std::move(content));
    if (count < 0) {
      if (errno == EINTR) continue;
      return last_system_error();
    }
    content.append(buffer, static_cast<std::size_t>(count));
  }
  return std::optional<std::string>();
}

Result<std::string> read_whole_file(const std::filesystem::path& path) {
  // One below the maximum, because the `+ 1` steps in the reader would wrap to 0 at the maximum
  // itself. No string grows past this limit, so the optional below holds a value.
  auto content = read_whole_file_within(path, std::numeric_limits<std::size_t>::max() - 1);
  if (!content) return content.error();
  return std::move(**content);
}

}  // namespace vantorix::common
