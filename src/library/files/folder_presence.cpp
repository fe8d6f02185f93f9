/*
 * Compares device and inode of the folder held open with those now at its path; lstat does not
 * follow a link put there, and the open descriptor keeps the inode from being reused.
 */
#include "library/files/folder_presence.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace vantorix::library {

common::Result<FolderPresence> FolderPresence::open(const std::filesystem::path& folder) {
  auto opened = common::FileDescriptor::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (!opened) return opened.error();
  return FolderPresence(folder, std::move(*opened));
}

bool FolderPresence::is_still_there() const {
  struct stat held {};
  struct stat found {};
  if (::fstat(opened_.get(), &held) != 0 || ::lstat(folder_.c_str(), &found) != 0) return false;
  return held.st_dev == found.st_dev && held.st_ino == found.st_ino;
}

}  // namespace vantorix::library
