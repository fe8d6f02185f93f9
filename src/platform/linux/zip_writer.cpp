#include "platform/zip_writer.h"

#include "common/app_error.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace vantorix::platform {
namespace {

using common::AppError;

// The deflate level of texts: zlib's default trade of size for time.
constexpr zip_uint32_t kTextLevel = 6;
// The library hands on a few kilobytes a call; they are gathered into writes of this size.
constexpr std::size_t kWriteBytes = std::size_t{1} << 20;

// The archive's destination as the library sees it: an empty archive to start from, written at the
// positions it asks for (it goes back to each entry's header once the entry's data is written).
class FileTarget {
 public:
  explicit FileTarget(int descriptor) : descriptor_(descriptor) { zip_error_init(&error_); }
  FileTarget(const FileTarget&) = delete;
  FileTarget& operator=(const FileTarget&) = delete;
  ~FileTarget() {
    ::close(descriptor_);
    zip_error_fini(&error_);
  }

  static zip_int64_t callback(void* target, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<FileTarget*>(target)->handle(data, length, command);
  }

  int system_error() const { return system_error_; }

 private:
  zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
      case ZIP_SOURCE_STAT: {
        // Nothing is there yet: the archive starts empty.
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (stat == nullptr) return -1;
        zip_stat_init(stat);
        stat->size = 0;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_OPEN:
      case ZIP_SOURCE_CLOSE:
      case ZIP_SOURCE_READ:
      case ZIP_SOURCE_SEEK:
      case ZIP_SOURCE_TELL:
      case ZIP_SOURCE_FREE:
      case ZIP_SOURCE_REMOVE:
        return 0;
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_BEGIN_WRITE:
        position_ = 0;
        pending_.clear();
        pending_at_ = 0;
        return 0;
      case ZIP_SOURCE_WRITE:
        return write(static_cast<const char*>(data), length);
      case ZIP_SOURCE_SEEK_WRITE: {
        auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &error_);
        if (seek == nullptr || !flush()) return -1;
        const zip_int64_t base = seek->whence == SEEK_CUR   ? static_cast<zip_int64_t>(position_)
                                 : seek->whence == SEEK_END ? static_cast<zip_int64_t>(end_)
                                                            : 0;
        if (base + seek->offset < 0) {
          zip_error_set(&error_, ZIP_ER_INVAL, 0);
          return -1;
        }
        position_ = static_cast<zip_uint64_t>(base + seek->offset);
        pending_at_ = position_;
        return 0;
      }
      case ZIP_SOURCE_TELL_WRITE:
        return static_cast<zip_int64_t>(position_);
      case ZIP_SOURCE_COMMIT_WRITE:
        return flush() ? 0 : -1;
      case ZIP_SOURCE_ROLLBACK_WRITE:
        pending_.clear();
        return 0;
      default:
        zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }

  zip_int64_t write(const char* bytes, zip_uint64_t length) {
    pending_.insert(pending_.end(), bytes, bytes + length);
    position_ += length;
    end_ = std::max(end_, position_);
    if (pending_.size() >= kWriteBytes && !flush()) return -1;
    return static_cast<zip_int64_t>(length);
  }

  bool flush() {
    std::size_t written = 0;
    while (written < pending_.size()) {
      const ssize_t wrote = ::pwrite(descriptor_, pending_.data() + written, pending_.size() - written,
                                     static_cast<off_t>(pending_at_ + written));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        system_error_ = wrote < 0 ? errno : ENOSPC;
        zip_error_set(&error_, ZIP_ER_WRITE, system_error_);
        return false;
      }
      written += static_cast<std::size_t>(wrote);
    }
    pending_at_ += pending_.size();
    pending_.clear();
    return true;
  }

  int descriptor_;
  zip_error_t error_;
  int system_error_ = 0;
  std::vector<char> pending_;  // bytes from `pending_at_` not yet written
  zip_uint64_t pending_at_ = 0;
  zip_uint64_t position_ = 0;
  zip_uint64_t end_ = 0;
};

struct SourceFreer {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFreer>;

// An archive still open: discarded unless closed, so a failure leaves nothing held.
struct ArchiveDiscarder {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using OpenArchive = std::unique_ptr<zip_t, ArchiveDiscarder>;

AppError library_error(zip_error_t* error) { return AppError::file(std::string(zip_error_strerror(error))); }
AppError archive_error(zip_t* archive) { return AppError::file(std::string(zip_strerror(archive))); }

common::Result<void> add_entry(zip_t* archive, const ZipEntry& entry, std::time_t modified) {
  // The source reads the caller's bytes in place when the archive is closed; nothing is copied.
  zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
  if (source == nullptr) return archive_error(archive);
  const zip_int64_t index = zip_file_add(archive, entry.path.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);  // still ours: the archive takes it only on success
    return archive_error(archive);
  }
  const auto at = static_cast<zip_uint64_t>(index);
  const bool is_text = entry.method == ZipEntry::Method::Deflate;
  if (zip_set_file_compression(archive, at, is_text ? ZIP_CM_DEFLATE : ZIP_CM_STORE, is_text ? kTextLevel : 0) != 0 ||
      zip_file_set_mtime(archive, at, modified, 0) != 0) {
    return archive_error(archive);
  }
  return {};
}

}  // namespace

common::Result<void> write_zip_into(const std::filesystem::path& file, std::span<const ZipEntry> entries,
                                    std::chrono::system_clock::time_point modified) {
  const int descriptor = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) return AppError::file(std::error_code(errno, std::generic_category()));
  FileTarget target(descriptor);
  zip_error_t error;
  zip_error_init(&error);
  Source destination(zip_source_function_create(&FileTarget::callback, &target, &error));
  OpenArchive archive(destination ? zip_open_from_source(destination.get(), ZIP_TRUNCATE, &error) : nullptr);
  if (!archive) {
    AppError failure = library_error(&error);
    zip_error_fini(&error);
    return failure;
  }
  zip_error_fini(&error);
  destination.release();  // the archive owns it now, and frees it when closed or discarded
  const std::time_t time = std::chrono::system_clock::to_time_t(modified);
  for (const ZipEntry& entry : entries) {
    if (auto added = add_entry(archive.get(), entry, time); !added) return added.error();
  }
  if (zip_close(archive.get()) != 0) {
    if (target.system_error() != 0)
      return AppError::file(std::error_code(target.system_error(), std::generic_category()));
    return archive_error(archive.get());
  }
  archive.release();  // closed: the library freed it
  return {};
}

}  // namespace vantorix::platform
