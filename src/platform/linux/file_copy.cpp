#include "platform/linux/file_copy.h"

#include "common/file_descriptor.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using common::AppError;
using common::FileDescriptor;
using common::Result;

// Large enough that the calls cost nothing next to the bytes, small enough that a stop request
// is seen within a fraction of a second.
constexpr std::size_t kChunkBytes = std::size_t{16} << 20;
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

AppError stopped() { return AppError::file(std::string(kCopyStopped)); }

// A file system or pair of them that copy_file_range cannot serve; plain reads and writes can.
bool is_unsupported_range_copy(int error) {
  return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL || error == EIO;
}

// Returns false when nothing was copied because the kernel cannot copy between these files.
Result<bool> copy_in_kernel(int source, int target, std::stop_token stop, const CopyProgressCallback& progress) {
  CopyProgress done;
  bool copied_any = false;
  for (;;) {
    if (stop.stop_requested()) return stopped();
    const ssize_t copied = ::copy_file_range(source, nullptr, target, nullptr, kChunkBytes, 0);
    if (copied == 0) return true;
    if (copied < 0) {
      if (errno == EINTR) continue;
      if (!copied_any && is_unsupported_range_copy(errno)) return false;
      return common::last_system_error();
    }
    copied_any = true;
    done.read_bytes += static_cast<std::uint64_t>(copied);
    if (progress) progress(done);
  }
}

Result<void> copy_through_buffer(int source, int target, std::stop_token stop, const CopyProgressCallback& progress) {
  std::vector<char> buffer(kBufferBytes);
  CopyProgress done;
  for (;;) {
    if (stop.stop_requested()) return stopped();
    const ssize_t read = ::read(source, buffer.data(), buffer.size());
    if (read == 0) return {};
    if (read < 0) {
      if (errno == EINTR) continue;
      return common::last_system_error();
    }
    for (ssize_t written = 0; written < read;) {
      const ssize_t now = ::write(target, buffer.data() + written, static_cast<std::size_t>(read - written));
      if (now < 0) {
        if (errno == EINTR) continue;
        return common::last_system_error();
      }
      written += now;
    }
    done.read_bytes += static_cast<std::uint64_t>(read);
    if (progress) progress(done);
  }
}

}  // namespace

Result<void> copy_whole_file(const std::filesystem::path& source, const std::filesystem::path& target,
                             std::stop_token stop, const CopyProgressCallback& progress) {
  auto from = FileDescriptor::open(source, O_RDONLY);
  if (!from) return from.error();
  auto to = FileDescriptor::open(target, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
  if (!to) return to.error();
  // A clone shares the blocks: immediate, and no extra space until either file changes.
  if (::ioctl(to->get(), FICLONE, from->get()) != 0) {
    auto in_kernel = copy_in_kernel(from->get(), to->get(), stop, progress);
    if (!in_kernel) return in_kernel.error();
    if (!*in_kernel) {
      if (auto copied = copy_through_buffer(from->get(), to->get(), stop, progress); !copied) return copied;
    }
  }
  // Not forced to disk, as cp does not: a flush of a large copy doubles its time, and what a
  // crash could cost is only the copy, never the user's file, which stays where it is.
  return {};
}

}  // namespace vantorix::platform::linux
