#include "common/atomic_file.h"

#include "common/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

namespace vantorix::common {
namespace {

constexpr std::string_view kTemporaryMarker = ".tmp-write-";
// A leading dot hides a file from file managers and from listings of visible files.
constexpr std::string_view kHiddenPrefix = ".";
constexpr std::size_t kSuffixLength = 12;
// Each try meets an existing file only by chance or by a planted one; this many misses in a row
// means something keeps taking the names, and giving up beats spinning.
constexpr int kCreateAttempts = 100;
// The longest file name Linux file systems take, in bytes.
constexpr std::size_t kMaxNameBytes = 255;

// A writer that already failed or committed has no file left to act on.
AppError spent_writer_error() { return AppError::file(std::make_error_code(std::errc::bad_file_descriptor)); }

constexpr std::string_view kSuffixAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

std::string random_suffix(std::random_device& device) {
  std::uniform_int_distribution<std::size_t> pick(0, kSuffixAlphabet.size() - 1);
  std::string suffix(kSuffixLength, ' ');
  for (char& character : suffix) character = kSuffixAlphabet[pick(device)];
  return suffix;
}

std::filesystem::path temporary_path_for(const std::filesystem::path& target, const std::string& suffix,
                                         std::string_view prefix) {
  // A long target name is cut so the temporary name still fits; only its uniqueness matters.
  std::string name = target.filename().string();
  const std::size_t added = prefix.size() + kTemporaryMarker.size() + suffix.size();
  if (name.size() + added > kMaxNameBytes) name.resize(kMaxNameBytes - added);
  return target.parent_path() / (std::string(prefix) + name + std::string(kTemporaryMarker) + suffix);
}

int fsync_retrying(int descriptor) {
  int status = 0;
  do {
    status = ::fsync(descriptor);
  } while (status != 0 && errno == EINTR);
  return status;
}

// Makes the rename itself durable. The target is already replaced when this runs, so a failure
// is not reported: saying "failed" would claim the old content is still there.
void sync_folder(const std::filesystem::path& folder) {
  const std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync_retrying(descriptor);
  ::close(descriptor);
}

}  // namespace

Result<AtomicFileWriter> AtomicFileWriter::open(const std::filesystem::path& target,
                                                std::optional<std::filesystem::perms> permissions,
                                                const NameSuffixes& suffixes) {
  return create(target, permissions, suffixes, "");
}

Result<AtomicFileWriter> AtomicFileWriter::open_hidden(const std::filesystem::path& target,
                                                       const NameSuffixes& suffixes) {
  return create(target, std::nullopt, suffixes, kHiddenPrefix);
}

Result<AtomicFileWriter> AtomicFileWriter::create(const std::filesystem::path& target,
                                                  std::optional<std::filesystem::perms> permissions,
                                                  const NameSuffixes& suffixes, std::string_view name_prefix) {
  std::random_device device;
  const NameSuffixes next_suffix = suffixes ? suffixes : NameSuffixes([&device] { return random_suffix(device); });
  const auto mode =
      static_cast<mode_t>(permissions ? static_cast<unsigned>(*permissions & std::filesystem::perms::mask) : 0666U);

  for (int attempt = 0;; ++attempt) {
    std::filesystem::path temporary = temporary_path_for(target, next_suffix(), name_prefix);
    // O_EXCL with O_NOFOLLOW: an existing file or a link at the name is never opened or followed.
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0) {
      if (errno == EEXIST && attempt + 1 < kCreateAttempts) continue;
      return last_system_error();
    }
    AtomicFileWriter writer(target, std::move(temporary), descriptor);
    // Created with the requested bits, the file is never more open than asked, even for a moment;
    // the umask may have narrowed them, so they are set exactly before the first byte.
    if (permissions && ::fchmod(descriptor, mode) != 0) {
      AppError error = last_system_error();
      writer.abandon();
      return error;
    }
    return writer;
  }
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target, std::filesystem::path temporary, int descriptor)
    : target_(std::move(target)), temporary_(std::move(temporary)), descriptor_(descriptor) {}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      descriptor_(std::exchange(other.descriptor_, -1)),
      replaced_(std::exchange(other.replaced_, {})) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
  if (this != &other) {
    abandon();
    remove_replaced();
    target_ = std::move(other.target_);
    temporary_ = std::exchange(other.temporary_, {});
    descriptor_ = std::exchange(other.descriptor_, -1);
    replaced_ = std::exchange(other.replaced_, {});
  }
  return *this;
}

AtomicFileWriter::~AtomicFileWriter() {
  abandon();
  remove_replaced();
}

Result<void> AtomicFileWriter::write(std::span<const std::byte> bytes) {
  if (descriptor_ < 0) return spent_writer_error();
  auto written = write_all(descriptor_, bytes);
  if (!written) abandon();
  return written;
}

Result<void> AtomicFileWriter::write(std::string_view text) {
  return write(std::as_bytes(std::span(text.data(), text.size())));
}

Result<void> AtomicFileWriter::finish_writing(Durability durability) {
  if (descriptor_ < 0) return temporary_.empty() ? Result<void>(spent_writer_error()) : Result<void>();
  // fsync on Linux also flushes the drive's write cache, so the data is on the medium before
  // the rename makes it the target.
  if (durability == Durability::OnDisk && fsync_retrying(descriptor_) != 0) {
    AppError error = last_system_error();
    abandon();
    return error;
  }
  // close() can report a deferred write error (network file systems); the file is then suspect.
  if (::close(std::exchange(descriptor_, -1)) != 0) {
    AppError error = last_system_error();
    abandon();
    return error;
  }
  return {};
}

Result<void> AtomicFileWriter::commit(Durability durability) {
  if (descriptor_ < 0) return spent_writer_error();
  if (auto finished = finish_writing(durability); !finished) return finished;
  // A rename over a file makes ext4 start writing the new one out and free the old one before it
  // returns; exchanged instead, the old content waits under the temporary name for the destructor.
  // Nothing there to exchange with (ENOENT), or no exchange on this file system: a plain rename.
  if (durability == Durability::InSystem &&
      ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
    replaced_ = std::exchange(temporary_, {});
    return {};
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    AppError error = last_system_error();
    abandon();
    return error;
  }
  temporary_.clear();
  if (durability == Durability::OnDisk) sync_folder(target_.parent_path());
  return {};
}

Result<bool> AtomicFileWriter::commit_as_new(const std::filesystem::path& target) {
  if (auto finished = finish_writing(Durability::OnDisk); !finished) return finished.error();
  int status = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
  if (status != 0 && errno == EINVAL) {
    // A file system without the no-replace rename: a hard link is made only where no name is.
    status = ::link(temporary_.c_str(), target.c_str());
    if (status == 0) ::unlink(temporary_.c_str());
  }
  if (status != 0) {
    if (errno == EEXIST) return false;
    AppError error = last_system_error();
    abandon();
    return error;
  }
  temporary_.clear();
  sync_folder(target.parent_path());
  return true;
}

void AtomicFileWriter::abandon() {
  // Errors are ignored here: the file is being thrown away, and there is no one left to tell.
  if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
  if (!temporary_.empty()) ::unlink(std::exchange(temporary_, {}).c_str());
}

void AtomicFileWriter::remove_replaced() {
  // A failure leaves a leftover of the old content, as a crash before this point would.
  if (!replaced_.empty()) ::unlink(std::exchange(replaced_, {}).c_str());
}

bool is_atomic_write_leftover(std::string_view file_name) {
  const std::size_t marker = file_name.rfind(kTemporaryMarker);
  if (marker == std::string_view::npos || marker == 0) return false;
  const std::string_view suffix = file_name.substr(marker + kTemporaryMarker.size());
  return suffix.size() == kSuffixLength && suffix.find_first_not_of(kSuffixAlphabet) == std::string_view::npos;
}

void remove_atomic_write_leftovers(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Without follow_directory_symlink the walk stays in real folders below `folder`.
  fs::recursive_directory_iterator entries(folder, fs::directory_options::skip_permission_denied, error);
  for (const fs::recursive_directory_iterator end; !error && entries != end; entries.increment(error)) {
    std::error_code ignored;
    if (entries->is_regular_file(ignored) && !entries->is_symlink(ignored) &&
        is_atomic_write_leftover(entries->path().filename().native())) {
      fs::remove(entries->path(), ignored);
    }
  }
}

Result<void> write_file_atomic(const std::filesystem::path& target, std::span<const std::byte> bytes,
                               std::optional<std::filesystem::perms> permissions) {
  auto writer = AtomicFileWriter::open(target, permissions);
  if (!writer) return writer.error();
  if (auto written = writer->write(bytes); !written) return written;
  return writer->commit();
}

Result<void> write_file_atomic(const std::filesystem::path& target, std::string_view text,
                               std::optional<std::filesystem::perms> permissions) {
  return write_file_atomic(target, std::as_bytes(std::span(text.data(), text.size())), permissions);
}

}  // namespace vantorix::common
