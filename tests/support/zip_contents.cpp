/*
 * Reads a whole zip archive into memory with libzip, entry by entry in index order, and returns an
 * empty list as soon as one entry fails, so a caller gets no partial list.
 */
#include "support/zip_contents.h"

#include <zip.h>

#include <memory>

namespace vantorix::test_support {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

std::vector<ZipFile> read_zip_files(const std::filesystem::path& archive_path) {
  int code = 0;
  // ZIP_CHECKCONS makes an archive with inconsistent headers fail here already.
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive) return {};
  std::vector<ZipFile> files;
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0) return {};
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), index, 0));
    if (!file) return {};
    ZipFile read{stat.name, std::string(static_cast<std::size_t>(stat.size), '\0'), stat.comp_method == ZIP_CM_STORE};
    // The buffer has the uncompressed size, so a short read fails just as an error (-1) does.
    if (zip_fread(file.get(), read.bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) return {};
    files.push_back(std::move(read));
  }
  return files;
}

}  // namespace vantorix::test_support
