/*
 * Owns a POSIX descriptor, closing it once, and reports failed system calls as File errors built
 * from errno.
 */
#include "common/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace vantorix::common {

Result<FileDescriptor> FileDescriptor::open(const std::filesystem::path& path, int flags, unsigned mode) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  if (fd < 0) return last_system_error();
  return FileDescriptor(fd);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    // Leaving -1 behind keeps the other object's destructor from closing the descriptor now held
    // here.
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

// Call it straight after the failure, since a later system call may overwrite errno.
AppError last_system_error() { return AppError::file(std::error_code(errno, std::system_category())); }

Result<void> write_all(int descriptor, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    // A regular file takes at least one byte per write or fails.
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      // Interrupted before any byte was taken, so the same span is tried again.
      if (errno == EINTR) continue;
      return last_system_error();
    }
    // A short write drops only what was taken: 4 of 10 bytes leaves 6.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace vantorix::common
