#pragma once

#include "common/result.h"

#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// Zip archives made from bytes in memory (exports that bundle texts and pictures).
// Thread-safe: pure functions; two calls must not write the same file at once.
namespace vantorix::platform {

// One file of an archive. `bytes` is not owned: it must stay valid until the call returns.
struct ZipEntry {
  enum class Method {
    Deflate,  // texts
    Store,    // pictures, which are compressed already
  };
  std::string path;  // inside the archive, "/" between folders, UTF-8
  std::string_view bytes;
  Method method = Method::Deflate;
};

// Writes the archive of the entries, in their order and each carrying `modified` as its time, into
// the empty file at `file` (an AtomicFileWriter's temporary file, which then renames it into
// place), never following a link there. Texts are deflated at zlib's level 6.
// Fails with a File error carrying the library's or the system's text; the file is then incomplete.
common::Result<void> write_zip_into(const std::filesystem::path& file, std::span<const ZipEntry> entries,
                                    std::chrono::system_clock::time_point modified);

}  // namespace vantorix::platform
