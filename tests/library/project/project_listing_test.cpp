/*
 * Checks the library listing at two levels against folders made on disk. list_library_projects
 * returns the readable records under a root, newest first. list_projects returns entries, which
 * add the folder named by the record's id and that folder's size in bytes. The first level leaves
 * out a damaged record, while the second fails as a whole on an id that cannot name a folder.
 */
#include "library/project/project_listing.h"

#include "library/files/folder_size.h"
#include "library/library_fixture.h"
#include "library/project/project_commands.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using test::LibraryFixture;
using test::test_id;

std::vector<std::string> ids_of(const std::vector<Project>& projects) {
  std::vector<std::string> ids;
  for (const Project& project : projects) ids.push_back(project.id);
  return ids;
}

TEST(ProjectListing, ListsReadableRecordsNewestFirstAndSkipsEverythingElse) {
  LibraryFixture fixture;
  fixture.put_project(test_id(1), 100);
  fixture.put_project(test_id(2), 300);
  fixture.put_project(test_id(3), 200);
  fixture.folder_of(test_id(4));                      // no project.json
  fixture.put_project_json(test_id(5), "{not json");  // damaged
  // This text is valid JSON but lacks required members such as the title, so it is skipped just
  // like the damaged one.
  fixture.put_project_json(test_id(6), R"({"schema":"s"})");
  test_support::write_file_text(fixture.root() / (test_id(7) + ".vantorix"), "a plain file");
  // The record copied in here is readable. It is left out because the folder name has no .vantorix
  // ending.
  fs::create_directories(fixture.root() / "Screenshots");
  test_support::write_file_text(fixture.root() / "Screenshots" / "project.json",
                                test_support::read_file_text(fixture.folder_of(test_id(1)) / "project.json"));
  // The extension here is .bak, so looking for .vantorix somewhere in the name would wrongly let
  // this folder in.
  fs::create_directories(fixture.root() / "old.vantorix.bak");
  test_support::write_file_text(fixture.root() / "old.vantorix.bak" / "project.json", fixture.project_json(test_id(2)));

  auto listed = list_library_projects(fixture.root());
  ASSERT_TRUE(listed) << listed.error().display();
  EXPECT_EQ(ids_of(*listed), (std::vector<std::string>{test_id(2), test_id(3), test_id(1)}));

  // An existing but empty library gives an empty list, which keeps it apart from a missing folder,
  // where the listing is an error.
  auto empty = list_projects(LibraryFixture().library());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
}

TEST(ProjectListing, EqualCreationTimesKeepTheFolderListingOrder) {
  LibraryFixture fixture;
  for (int n = 1; n <= 6; ++n) fixture.put_project(test_id(n), 500);
  fixture.put_project(test_id(7), 900);
  std::vector<std::string> listing_order;
  // Directory order is unspecified, so the expected order is taken from the same folder. Records
  // with equal times must keep it, which an unstable sort would not promise.
  for (const auto& entry : fs::directory_iterator(fixture.root())) {
    const std::string id = entry.path().stem().string();
    if (id != test_id(7)) listing_order.push_back(id);
  }
  // Created at 900 against 500 for the others, this one comes first wherever the folder happens to
  // list it.
  listing_order.insert(listing_order.begin(), test_id(7));
  EXPECT_EQ(ids_of(*list_library_projects(fixture.root())), listing_order);
}

TEST(ProjectListing, AMissingLibraryFolderIsAFileError) {
  LibraryFixture fixture;
  fs::remove_all(fixture.root());
  auto listed = list_library_projects(fixture.root());
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error().display(), "File error: No such file or directory");
}

TEST(ProjectListing, EntriesComeFromTheRecordsIdAndTheFolderItNames) {
  LibraryFixture fixture;
  const fs::path folder = fixture.folder_of(test_id(1));
  fixture.put_project(test_id(1), 100);
  test_support::write_file_text(folder / "screen.mp4", std::string(1000, 's'));
  fs::create_directories(folder / "versions" / "v-abcdef");
  test_support::write_file_text(folder / "versions" / "v-abcdef" / "published.mp4", std::string(234, 'p'));
  const fs::path big = fixture.home().home() / "big.bin";
  test_support::write_file_text(big, std::string(100000, 'b'));
  // Links must not be followed: counting the target of this one would add 100000 bytes to the
  // size.
  fs::create_symlink(big, folder / "link-to-big.bin");
  fs::create_directory_symlink(fixture.home().home(), folder / "link-to-home");
  const std::uint64_t record_bytes = fs::file_size(folder / "project.json");
  EXPECT_EQ(folder_size_bytes(folder), record_bytes + 1000 + 234);
  EXPECT_EQ(folder_size_bytes(fixture.root() / "gone"), 0u);

  // A record copied into another folder still names the folder of its own id.
  test_support::write_file_text(fixture.folder_of(test_id(9)) / "project.json",
                                serialize_project_pretty(test::minimal_project(test_id(8), 50)));
  // Creation times 100 and 50 give the order. The second record lies in the folder of id 9 but
  // names that of id 8, which does not exist, so its size is 0.
  auto entries = list_projects(fixture.library());
  ASSERT_TRUE(entries) << entries.error().display();
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].dir, (fixture.root() / (test_id(1) + ".vantorix")).string());
  EXPECT_EQ((*entries)[0].size_bytes, record_bytes + 1000 + 234);
  EXPECT_EQ((*entries)[1].project.id, test_id(8));
  EXPECT_EQ((*entries)[1].dir, (fixture.root() / (test_id(8) + ".vantorix")).string());
  EXPECT_EQ((*entries)[1].size_bytes, 0u);
}

TEST(ProjectListing, ARecordWithAnInvalidIdFailsTheWholeCommand) {
  LibraryFixture fixture;
  fixture.put_project(test_id(1));
  fixture.put_project_json(test_id(2), serialize_project_pretty(test::minimal_project("abc")));
  // The reader accepts "abc" as an id, so both records are listed here. The entry needs a folder
  // path, and that is where the id is refused.
  EXPECT_EQ(list_library_projects(fixture.root())->size(), 2u);
  EXPECT_EQ(list_projects(fixture.library()).error().display(), "Unknown project");
}

}  // namespace
}  // namespace vantorix::library
