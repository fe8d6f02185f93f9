#pragma once

#include "common/result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantorix::common {

// Replaces a file so that readers, and a crash, see the old content or the new, never part of each.
// The bytes go to a new temporary file beside the target ("<name>.tmp-write-<random>"), created
// exclusively and never through a symbolic link, so concurrent writers of one target never share
// it; commit() forces it to disk and renames it over the target. A symbolic link at the target
// is itself replaced, not followed. Missing folders are not created.
//
// Every failure is a File error with the system's text. After a failure of open(), write() or
// commit(), and when an uncommitted writer is destroyed, the temporary file is removed and the
// target is as it was. A failed writer stays failed: later write() and commit() calls fail too,
// so a partial file can never be committed.
//
// Thread rule: one writer is used by one thread at a time; any number of writers, of the same
// target or not, may run at once.
class AtomicFileWriter {
 public:
  // Draws the random part of a temporary file's name. Left empty, the system's random source is
  // used; tests pass a fixed sequence to plant files at the names that will be tried.
  using NameSuffixes = std::function<std::string()>;

  // How far commit() takes the bytes before the rename. Either way an application crash finds the
  // old content or the new; only the first also keeps the new content through a power loss.
  enum class Durability {
    OnDisk,    // forced to the medium, and the rename with it
    InSystem,  // left to the system's write-back: for a file that can be made again
  };

  // Creates the temporary file. `permissions`, when given, are the file's exact permission bits
  // whatever the umask (owner-only for files that hold secrets); without them the file gets 0666
  // less the umask, as any new file.
  static Result<AtomicFileWriter> open(const std::filesystem::path& target,
                                       std::optional<std::filesystem::perms> permissions = std::nullopt,
                                       const NameSuffixes& suffixes = {});
  // The same with a hidden temporary file (".<name>.tmp-write-<random>"), for a folder whose files
  // the user sees listed, in a file manager or in the application: nothing shows before the rename.
  static Result<AtomicFileWriter> open_hidden(const std::filesystem::path& target, const NameSuffixes& suffixes = {});

  AtomicFileWriter(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter();

  // Appends all the bytes, however the system splits the write.
  Result<void> write(std::span<const std::byte> bytes);
  Result<void> write(std::string_view text);

  // Forces the file to disk (unless told InSystem), closes it and renames it over the target. The
  // writer is spent afterwards, whatever the outcome. InSystem over an existing file exchanges the
  // two instead, which costs the caller no wait: the old content is removed when the writer is
  // destroyed (move the writer where that wait does not matter).
  Result<void> commit(Durability durability = Durability::OnDisk);

  // For a file that must never replace another (a save into a folder the user chose): forces the
  // file to disk and gives it the name `target`, a path in the folder of the writer's target, only
  // while nothing is there (a link included). False when something took that name first: nothing
  // was replaced and the writer keeps its file, so the caller may offer another name. The writer
  // is spent after true and after a failure.
  Result<bool> commit_as_new(const std::filesystem::path& target);

  // Where the bytes are going until commit(); empty once the writer is spent.
  const std::filesystem::path& temporary_path() const { return temporary_; }

 private:
  AtomicFileWriter(std::filesystem::path target, std::filesystem::path temporary, int descriptor);
  static Result<AtomicFileWriter> create(const std::filesystem::path& target,
                                         std::optional<std::filesystem::perms> permissions,
                                         const NameSuffixes& suffixes, std::string_view name_prefix);

  // Closes and removes the temporary file, leaving the writer spent.
  void abandon();
  // Removes the old content an exchanging commit left under the temporary name.
  void remove_replaced();
  // Forces the file to disk when asked and closes it, once; the temporary file stays for its rename.
  Result<void> finish_writing(Durability durability);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
  std::filesystem::path replaced_;
};

// Whether `file_name` is that of a temporary file of an AtomicFileWriter ("<name>.tmp-write-",
// or ".<name>.tmp-write-" from open_hidden(), followed by the writer's twelve lower-case letters
// or digits): only a process that ended between opening and commit leaves one behind.
// Thread-safe: pure.
bool is_atomic_write_leftover(std::string_view file_name);

// Removes the temporary files that AtomicFileWriters of an earlier run left in `folder` and in
// every folder below it: regular files whose names is_atomic_write_leftover accepts, nothing
// else. Links are neither followed nor removed. Only for a moment when no writer can be at work
// there (start-up, before anything is served). Failures are skipped: a leftover costs only space.
void remove_atomic_write_leftovers(const std::filesystem::path& folder);

// The whole of `bytes` as the new content of `target`, through an AtomicFileWriter.
Result<void> write_file_atomic(const std::filesystem::path& target, std::span<const std::byte> bytes,
                               std::optional<std::filesystem::perms> permissions = std::nullopt);
Result<void> write_file_atomic(const std::filesystem::path& target, std::string_view text,
                               std::optional<std::filesystem::perms> permissions = std::nullopt);

}  // namespace vantorix::common
