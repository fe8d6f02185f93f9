/*
 * Collects a file in pieces of up to 64 KiB until read returns 0, so no size is needed beforehand.
 */
#include "library/files/whole_file.h"

#include "common/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vantorix::library {

using common::FileDescriptor;
using common::last_system_error;

common::Result<std::string> read_whole_file(const std::filesystem::path& path) {
  auto file = FileDescriptor::open(path, O_RDONLY);
  if (!file) return file.error();
  std::string content;
  char buffer[65536];
  while (true) {
    const ssize_t count = ::read(file->get(), buffer, sizeof buffer);
    if (count == 0) return content;
    if (count < 0) {
      // A signal interrupted the read before any bytes arrived; trying again loses nothing.
      if (errno == EINTR) continue;
      return last_system_error();
    }
    content.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace vantorix::library
