#pragma once

#include "common/result.h"

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Zip archives made from bytes in memory (exports that bundle texts and pictures).
// Thread-safe: pure functions.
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

// Receives the archive's bytes in order; a failure stops the call with it.
using ZipSink = std::function<common::Result<void>(std::string_view bytes)>;

// The archive of the entries in their order, each carrying `modified` as its time, handed to
// `sink` in pieces of up to a few MiB once it is complete (so a file written from it is written
// front to back). Texts are deflated at zlib's level 6. Fails with a File error carrying the
// library's text, or with the sink's failure.
common::Result<void> write_zip(std::span<const ZipEntry> entries, std::chrono::system_clock::time_point modified,
                               const ZipSink& sink);

}  // namespace vantorix::platform
