#include "platform/zip_writer.h"

#include "common/app_error.h"

#include <zip.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace vantorix::platform {
namespace {

using common::AppError;

// The deflate level of texts: zlib's default trade of size for time.
constexpr zip_uint32_t kTextLevel = 6;
// The pieces the finished archive is handed on in.
constexpr std::size_t kPieceBytes = std::size_t{4} << 20;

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

// The finished archive, read out of the buffer the library wrote it to.
common::Result<void> hand_on(zip_source_t* archive_bytes, const ZipSink& sink) {
  if (zip_source_open(archive_bytes) != 0) return library_error(zip_source_error(archive_bytes));
  std::vector<char> piece(kPieceBytes);
  common::Result<void> outcome;
  for (;;) {
    const zip_int64_t read = zip_source_read(archive_bytes, piece.data(), piece.size());
    if (read < 0) {
      outcome = library_error(zip_source_error(archive_bytes));
      break;
    }
    if (read == 0) break;
    if (outcome = sink(std::string_view(piece.data(), static_cast<std::size_t>(read))); !outcome) break;
  }
  zip_source_close(archive_bytes);
  return outcome;
}

}  // namespace

common::Result<void> write_zip(std::span<const ZipEntry> entries, std::chrono::system_clock::time_point modified,
                               const ZipSink& sink) {
  // Written to memory first: the library goes back to each entry's header once its data is
  // written, and a file in memory takes that for nothing, where a file on disk costs a write
  // call for every few kilobytes.
  zip_error_t error;
  zip_error_init(&error);
  Source archive_bytes(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!archive_bytes) {
    AppError failure = library_error(&error);
    zip_error_fini(&error);
    return failure;
  }
  OpenArchive archive(zip_open_from_source(archive_bytes.get(), ZIP_TRUNCATE, &error));
  if (!archive) {
    AppError failure = library_error(&error);
    zip_error_fini(&error);
    return failure;
  }
  zip_error_fini(&error);
  zip_source_keep(archive_bytes.get());  // the archive's close would free it; the bytes are read after
  const std::time_t time = std::chrono::system_clock::to_time_t(modified);
  for (const ZipEntry& entry : entries) {
    if (auto added = add_entry(archive.get(), entry, time); !added) return added.error();
  }
  if (zip_close(archive.get()) != 0) return archive_error(archive.get());
  archive.release();  // closed: the library freed it
  return hand_on(archive_bytes.get(), sink);
}

}  // namespace vantorix::platform
