/*
 * Tests writing a ZIP archive into a file that already exists, reading the result back with a
 * separate helper. The first test covers contents, order and compression method, while the others
 * cover refused targets and a device that has no space. Each failure is checked through the
 * returned error or through the state of the file system.
 */
#include "platform/zip_writer.h"

#include "support/file_text.h"
#include "support/temporary_home.h"
#include "support/zip_contents.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vantorix::platform {
namespace {

namespace fs = std::filesystem;
using test_support::ZipFile;

TEST(ZipWriter, WritesTextsDeflatedAndPicturesStoredInTheirOrder) {
  test_support::TemporaryHome home;
  const fs::path file = home.home() / "export.zip";
  // The target must exist beforehand, since the writer refuses a missing file.
  test_support::write_file_text(file, "");
  // Several megabytes, so that the archive is written in more than one piece and headers are
  // rewritten behind data already on disk.
  // Bytes that differ along the picture, so that a piece written at the wrong place shows.
  std::string picture(5'000'000, '\0');
  // Multiplying by 7 alone would repeat every 251 bytes; adding at / 4093 moves the pattern on by
  // one at each 4093 bytes. Offset 0 gives 0, offset 4093 gives 38. The whole repeats after 4093 *
  // 251 = 1,027,343 bytes.
  for (std::size_t at = 0; at < picture.size(); ++at) picture[at] = static_cast<char>((at * 7 + at / 4093) % 251);
  const std::string text = "# Steps\n" + std::string(3000, 'x');
  const std::vector<ZipEntry> entries = {{"Guide/README.md", text, ZipEntry::Method::Deflate},
                                         {"Guide/images/image-01.png", picture, ZipEntry::Method::Store},
                                         {"Guide/images/é.png", "tiny", ZipEntry::Method::Store}};
  ASSERT_TRUE(write_zip_into(file, entries, std::chrono::system_clock::now()));
  // The last field is true for a stored entry and false for a deflated one. Comparing vectors
  // checks the order of the entries too.
  EXPECT_EQ(test_support::read_zip_files(file), (std::vector<ZipFile>{{"Guide/README.md", text, false},
                                                                      {"Guide/images/image-01.png", picture, true},
                                                                      {"Guide/images/é.png", "tiny", true}}));
  // The text has 3008 bytes, so storing it as it is would already exceed the 1000 bytes allowed
  // beyond the picture.
  EXPECT_LT(fs::file_size(file), picture.size() + 1000) << "the text was deflated";
}

TEST(ZipWriter, RefusesAMissingFileAndALinkInItsPlace) {
  test_support::TemporaryHome home;
  const std::vector<ZipEntry> entries = {{"README.md", "x", ZipEntry::Method::Deflate}};
  const auto missing = write_zip_into(home.home() / "missing.zip", entries, std::chrono::system_clock::now());
  ASSERT_FALSE(missing);
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  EXPECT_EQ(missing.error().display().rfind("File error: ", 0), 0U) << missing.error().display();

  const fs::path elsewhere = home.home() / "elsewhere.zip";
  // The link's target exists, so the refusal below is due to the link and not to a missing file.
  test_support::write_file_text(elsewhere, "");
  fs::create_symlink(elsewhere, home.home() / "link.zip");
  EXPECT_FALSE(write_zip_into(home.home() / "link.zip", entries, std::chrono::system_clock::now()));
  EXPECT_EQ(fs::file_size(elsewhere), 0U) << "nothing written through the link";
}

TEST(ZipWriter, AFullDiskFailsTheArchiveWithTheSystemsText) {
  // On Linux, writes to this device fail with ENOSPC, which imitates a full disk without filling
  // one.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string picture(3'000'000, 'p');
  const std::vector<ZipEntry> entries = {{"README.md", "x", ZipEntry::Method::Deflate},
                                         {"images/1.png", picture, ZipEntry::Method::Store}};
  const auto written = write_zip_into("/dev/full", entries, std::chrono::system_clock::now());
  ASSERT_FALSE(written);
  // The expected wording is taken from the system at run time, because it differs between C
  // libraries.
  EXPECT_EQ(written.error().display(), "File error: " + std::error_code(ENOSPC, std::generic_category()).message());
}

}  // namespace
}  // namespace vantorix::platform
