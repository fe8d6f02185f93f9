/*
 * Connects an FFmpeg muxer to a file descriptor through a custom I/O context with write and seek
 * callbacks. create() opens the file and links descriptor, I/O context and format context; the
 * caller then adds streams, calls write_header(), writes its packets and ends with finish().
 * Failures come back as results carrying FFmpeg's or the system's error.
 */
#include "platform/linux/file_output.h"

#include "platform/linux/encoder_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace vantorix::platform::linux {
namespace {

using common::FileDescriptor;
using common::Result;

constexpr int kBufferBytes = 1 << 20;

// Loops because write() may take only part of the bytes. A signal before any byte was written
// (EINTR) is retried; other errors go back to FFmpeg as negative AVERROR codes.
int write_bytes(void* opaque, std::uint8_t* bytes, int size) {
  const int fd = static_cast<FileDescriptor*>(opaque)->get();
  for (int written = 0; written < size;) {
    const ssize_t now = ::write(fd, bytes + written, static_cast<std::size_t>(size - written));
    if (now < 0) {
      if (errno == EINTR) continue;
      return AVERROR(errno);
    }
    written += static_cast<int>(now);
  }
  return size;
}

std::int64_t seek_to(void* opaque, std::int64_t offset, int whence) {
  const int fd = static_cast<FileDescriptor*>(opaque)->get();
  // FFmpeg asks for the file's length here, not for a move, so the position is put back; otherwise
  // the next write would land at the end.
  if (whence == AVSEEK_SIZE) {
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (here < 0 || end < 0 || ::lseek(fd, here, SEEK_SET) < 0) return AVERROR(errno);
    return end;
  }
  // AVSEEK_FORCE is a flag FFmpeg may add to whence; lseek would reject the value with it set.
  const off_t moved = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
  return moved < 0 ? AVERROR(errno) : moved;
}

}  // namespace

Result<FileOutput> FileOutput::create(const std::filesystem::path& target, std::string_view muxer) {
  FileOutput output;
  auto file = FileDescriptor::open(target, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
  if (!file) return file.error();
  output.file_ = std::make_unique<FileDescriptor>(std::move(*file));

  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
  if (buffer == nullptr) return ffmpeg_failure(AVERROR(ENOMEM));
  output.io_.reset(avio_alloc_context(buffer, kBufferBytes, 1, output.file_.get(), nullptr, write_bytes, seek_to));
  if (!output.io_) {
    // The I/O context takes over the buffer only once it exists, so until then it is freed here.
    av_free(buffer);
    return ffmpeg_failure(AVERROR(ENOMEM));
  }
  AVFormatContext* raw = nullptr;
  const std::string name(muxer);
  if (const int made = avformat_alloc_output_context2(&raw, nullptr, name.c_str(), nullptr); made < 0) {
    return ffmpeg_failure(made);
  }
  output.format_.reset(raw);
  output.format_->pb = output.io_.get();
  // Marks pb as supplied by the caller, so FFmpeg leaves closing it to its owner.
  output.format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  return output;
}

Result<void> FileOutput::write_header() {
  if (const int written = avformat_write_header(format_.get(), nullptr); written < 0) return ffmpeg_failure(written);
  return {};
}

Result<void> FileOutput::finish() {
  if (const int written = av_write_trailer(format_.get()); written < 0) return ffmpeg_failure(written);
  // The flush returns nothing; a failed write shows only in io_->error. It comes before fsync,
  // which covers only bytes the kernel already has.
  avio_flush(io_.get());
  if (io_->error < 0) return ffmpeg_failure(io_->error);
  if (::fsync(file_->get()) != 0) return common::last_system_error();
  return {};
}

}  // namespace vantorix::platform::linux
