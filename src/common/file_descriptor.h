#pragma once

#include "common/result.h"

#include <cstddef>
#include <filesystem>
#include <span>

namespace vantorix::common {

// An open file of the system, closed when the owner goes. Confined to one thread at a time.
class FileDescriptor {
 public:
  // Opens with the system's flags (O_CLOEXEC is added); a File error with the system's text.
  static Result<FileDescriptor> open(const std::filesystem::path& path, int flags, unsigned mode = 0);

  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }

 private:
  explicit FileDescriptor(int fd) : fd_(fd) {}

  int fd_;
};

// The error of the system call that just failed, as the File error users read.
AppError last_system_error();

// Writes every byte to the open file, going on after interruptions; the File error of the first
// write that fails.
Result<void> write_all(int descriptor, std::span<const std::byte> bytes);

}  // namespace vantorix::common
