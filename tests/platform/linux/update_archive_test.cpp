// Release archives: exactly one regular file "vantorix" in a gzip-compressed tar, nothing else.
#include "platform/linux/update_archive.h"

#include "support/release_archive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using test_support::gzip;
using test_support::gzip_tar;
using test_support::TarMember;

// Uses the stored size rather than a terminator, so zero bytes within the content survive the
// comparison.
std::string text_of(const std::vector<std::byte>& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

TEST(UpdateArchive, GivesTheOneExecutable) {
  // Not a multiple of tar's 512-byte block: 70,000 bytes take 137 blocks, or 70,144 bytes, so 144
  // bytes of padding follow. The exact comparison below fails if any of them is returned as
  // content.
  const std::string program(70'000, 'p');
  auto extracted = extract_release_executable(gzip_tar({{"vantorix", program}}));
  ASSERT_TRUE(extracted) << extracted.error().display();
  EXPECT_EQ(text_of(*extracted), program);
  // An empty file is a successful result with no bytes, which callers must tell apart from a
  // refusal.
  auto empty = extract_release_executable(gzip_tar({{"vantorix", ""}}));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(UpdateArchive, RefusesAnythingElse) {
  const std::string only = "the update archive must hold only the file vantorix";
  // A valid archive that serves only as material for the cut stream row, which keeps its first
  // half.
  auto whole = gzip_tar({{"vantorix", "program"}});
  // The third value of a member is its tar type flag: '1' hard link, '2' symbolic link, '5'
  // folder, 'x' pax header. Such members are refused even under the right name, and the pax row is
  // refused although a proper program follows.
  const struct {
    const char* name;
    std::vector<std::byte> archive;
    std::string failure;
  } rows[] = {
      {"a second member", gzip_tar({{"vantorix", "program"}, {"README", "hi"}}), only},
      {"another name", gzip_tar({{"vantorix-helper", "program"}}), only},
      {"a path", gzip_tar({{"bin/vantorix", "program"}}), only},
      {"a path out of the folder", gzip_tar({{"../vantorix", "program"}}), only},
      {"a dot path", gzip_tar({{"./vantorix", "program"}}), only},
      {"a symbolic link", gzip_tar({{"vantorix", "", '2', "/bin/sh"}}), only},
      {"a hard link", gzip_tar({{"vantorix", "", '1', "other"}}), only},
      {"a folder", gzip_tar({{"vantorix", "", '5'}}), only},
      {"a pax header first", gzip_tar({{"vantorix", "path=x\n", 'x'}, {"vantorix", "program"}}), only},
      {"not gzip", std::vector<std::byte>(600, std::byte{'a'}), "the update archive is not a complete gzip file"},
      {"a cut stream", {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)},
       "the update archive is not a complete gzip file"},
      {"gzip of no tar", gzip("just text"), "the update archive is not a tar file"},
      {"nothing", {}, "the update archive is not a complete gzip file"},
  };
  for (const auto& row : rows) {
    auto extracted = extract_release_executable(row.archive);
    ASSERT_FALSE(extracted) << row.name;
    // Compares the full sentence, so a row must fail at the expected stage. "just text" unpacks
    // correctly and is turned down only as a tar, while the cut stream already fails as gzip.
    EXPECT_EQ(extracted.error().display(), row.failure) << row.name;
  }
}

}  // namespace
}  // namespace vantorix::platform::linux
