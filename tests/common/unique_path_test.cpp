/*
 * Checks how unique_file_path picks a name in a folder: the wished name if nothing has it,
 * otherwise the stem with a number from 2 upwards before the extension, and no path once 9999 is
 * taken too. Each case builds real entries in a temporary folder.
 */
#include "common/unique_path.h"

#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::common {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryFolder;

enum class Kind { File, Folder, DanglingLink };

struct Entry {
  std::string name;
  Kind kind = Kind::File;
};

void create(const fs::path& folder, const Entry& entry) {
  const fs::path path = folder / entry.name;
  switch (entry.kind) {
    case Kind::File:
      std::ofstream{path};
      break;
    case Kind::Folder:
      fs::create_directory(path);
      break;
    case Kind::DanglingLink:
      // The target is never created, so a check that follows links would report this name as free.
      fs::create_symlink(folder / "nowhere", path);
      break;
  }
}

TEST(UniqueFilePath, NumbersTheStemUntilANameIsFree) {
  struct Row {
    std::vector<Entry> existing;
    std::string wished;
    std::string expected;
  };
  // The number goes before the last dot only, so archive.tar.gz becomes archive.tar 2.gz. A
  // leading dot starts no extension: .hidden becomes .hidden 2. The lowest free number is taken,
  // even in a gap, as with Demo 2 when only Demo and Demo 3 exist.
  const Row rows[] = {
      {{}, "Demo.mp4", "Demo.mp4"},
      {{{"Demo.mp4"}}, "Demo.mp4", "Demo 2.mp4"},
      {{{"Demo.mp4"}, {"Demo 2.mp4"}}, "Demo.mp4", "Demo 3.mp4"},
      {{{"Demo.mp4"}, {"Demo 3.mp4"}}, "Demo.mp4", "Demo 2.mp4"},
      {{{"archive.tar.gz"}}, "archive.tar.gz", "archive.tar 2.gz"},
      {{{".hidden"}}, ".hidden", ".hidden 2"},
      {{{".config.json"}}, ".config.json", ".config 2.json"},
      {{{"README"}}, "README", "README 2"},
      {{{"name."}}, "name.", "name 2."},
      {{{"Shots", Kind::Folder}}, "Shots", "Shots 2"},
      // Writing at a dangling link would replace it, or create a file wherever it points.
      {{{"Demo.mp4", Kind::DanglingLink}}, "Demo.mp4", "Demo 2.mp4"},
  };
  for (const Row& row : rows) {
    TemporaryFolder folder;
    for (const Entry& entry : row.existing) create(folder.path(), entry);
    EXPECT_EQ(unique_file_path(folder.path(), row.wished), folder.path() / row.expected) << row.wished;
  }
}

TEST(UniqueFilePath, TriesUpTo9999ThenGivesNoPath) {
  TemporaryFolder folder;
  create(folder.path(), {"Demo.mp4"});
  for (int number = 2; number <= 9999; ++number) create(folder.path(), {"Demo " + std::to_string(number) + ".mp4"});
  EXPECT_EQ(unique_file_path(folder.path(), "Demo.mp4"), std::nullopt);

  // Freeing the last number shows that 9999 itself is still tried.
  fs::remove(folder.path() / "Demo 9999.mp4");
  EXPECT_EQ(unique_file_path(folder.path(), "Demo.mp4"), folder.path() / "Demo 9999.mp4");
}

}  // namespace
}  // namespace vantorix::common
