#pragma once

#include "common/file_descriptor.h"
#include "common/result.h"
#include "platform/linux/ffmpeg_handles.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace vantorix::platform::linux {

// An FFmpeg output context writing into a file that this process opened itself (created or
// truncated, never through a link at its name), for muxers that seek back (MP4, MOV).
// Confined to one thread at a time.
class FileOutput {
 public:
  // `muxer` is FFmpeg's short name ("mp4", "mov"). A file error with the system's or FFmpeg's text.
  static common::Result<FileOutput> create(const std::filesystem::path& target, std::string_view muxer);

  AVFormatContext& context() { return *format_; }

  // After every stream has been added.
  common::Result<void> write_header();
  // Writes the index, flushes and forces the file to disk; the file is complete afterwards.
  common::Result<void> finish();

 private:
  FileOutput() = default;

  // On the heap: the I/O context's callbacks hold its address, which must not move.
  std::unique_ptr<common::FileDescriptor> file_;
  IoContext io_;
  OutputFormat format_;  // declared last: it goes first, while its I/O context still exists
};

}  // namespace vantorix::platform::linux
