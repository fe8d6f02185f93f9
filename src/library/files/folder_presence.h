#pragma once

#include "common/file_descriptor.h"
#include "common/result.h"

#include <filesystem>

namespace vantorix::library {

// Tells whether a folder is still where it was: the folder found at the path now is the one
// that was there when this was made, not moved away (to the Trash), removed or replaced.
// Confined to one thread at a time.
class FolderPresence {
 public:
  // A file error when the folder cannot be opened.
  static common::Result<FolderPresence> open(const std::filesystem::path& folder);

  bool is_still_there() const;

 private:
  FolderPresence(std::filesystem::path folder, common::FileDescriptor opened)
      : folder_(std::move(folder)), opened_(std::move(opened)) {}

  std::filesystem::path folder_;
  // Held open: the folder it names keeps its identity wherever it is moved.
  common::FileDescriptor opened_;
};

}  // namespace vantorix::library
