/*
 * Names and writes the partial file in which a camera recording grows. A piece is accepted only
 * where it leaves no gap, and the end it returns is the offset for the next one.
 */
#include "library/camera/camera_files.h"

#include "common/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vantorix::library {
namespace {

using common::AppError;
using common::FileDescriptor;
using common::last_system_error;
using common::Result;

// With 100 bytes saved and a piece sent for offset 150, the text says "100 to 150".
std::string missing_bytes(std::uint64_t size, std::uint64_t offset) {
  return "The camera recording is missing bytes " + std::to_string(size) + " to " + std::to_string(offset);
}

Result<void> write_all_at(int fd, std::span<const std::byte> bytes, std::uint64_t offset) {
  // pwrite may take fewer bytes than asked, so the rest is written from where it stopped.
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return last_system_error();
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return {};
}

}  // namespace

Result<std::string> check_camera_file_name(std::string_view name) {
  if (name != kCameraMp4 && name != kCameraWebm) return AppError::message(std::string(kCameraFileNameNotAllowed));
  return std::string(name);
}

std::filesystem::path partial_file_path(const std::filesystem::path& folder, std::string_view name) {
  std::string file_name(name);
  file_name += kPartialSuffix;
  return folder / file_name;
}

Result<std::uint64_t> write_camera_chunk_at(const std::filesystem::path& partial_path, std::uint64_t offset,
                                            std::span<const std::byte> bytes) {
  // Never through a link, and never blocking on a pipe: something planted in the project folder
  // must neither lead the write elsewhere nor hang the caller.
  auto file = FileDescriptor::open(partial_path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (!file) return file.error();
  struct stat status {};
  if (::fstat(file->get(), &status) != 0) return last_system_error();
  // Checked on the open descriptor, so the answer is about the very file written below.
  if (!S_ISREG(status.st_mode)) return AppError::file(std::make_error_code(std::errc::invalid_argument));
  const auto size = static_cast<std::uint64_t>(status.st_size);
  // Must precede the cut: ftruncate would lengthen a short file with zeros and hide the gap.
  if (offset > size) return AppError::message(missing_bytes(size, offset));
  // With 300 bytes saved, a 50-byte piece at 200 cuts the file to 200 and ends it at 250. If the
  // write then fails, the file still reaches the offset, so the same piece can be sent again.
  if (::ftruncate(file->get(), static_cast<off_t>(offset)) != 0) return last_system_error();
  if (auto written = write_all_at(file->get(), bytes, offset); !written) return written.error();
  return offset + bytes.size();
}

}  // namespace vantorix::library
