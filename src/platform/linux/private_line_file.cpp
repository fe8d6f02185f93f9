/*
 * Keeps a line-by-line file that only its owner may read or write. create() opens and empties it
 * and sets its mode before handing out the object, which owns the descriptor from then on; a mutex
 * keeps lines from different threads whole.
 */
#include "platform/private_line_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

namespace vantorix::platform {
namespace {

class PosixLineFile final : public PrivateLineFile {
 public:
  explicit PosixLineFile(int fd) : fd_(fd) {}
  PosixLineFile(const PosixLineFile&) = delete;
  PosixLineFile& operator=(const PosixLineFile&) = delete;
  ~PosixLineFile() override { ::close(fd_); }

  void write_line(std::string_view line) override {
    std::string whole(line);
    whole.push_back('\n');
    std::lock_guard lock(mutex_);
    std::size_t written = 0;
    // write() may take only part of the data: if 4 of 10 bytes go out, the next turn offers the
    // remaining 6. An interrupted call wrote nothing and is repeated.
    while (written < whole.size()) {
      const ssize_t n = ::write(fd_, whole.data() + written, whole.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;  // a full disk loses log lines, never the application
      written += static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_;
  std::mutex mutex_;
};

}  // namespace

common::Result<std::unique_ptr<PrivateLineFile>> PrivateLineFile::create(const std::filesystem::path& path) {
  // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return common::AppError::file(std::string(std::strerror(errno)));
  // An existing file keeps its old mode through O_CREAT; narrow it before the first line.
  if (::fchmod(fd, 0600) != 0) {
    // Kept first because close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    return common::AppError::file(std::string(std::strerror(error)));
  }
  return std::unique_ptr<PrivateLineFile>(std::make_unique<PosixLineFile>(fd));
}

}  // namespace vantorix::platform
