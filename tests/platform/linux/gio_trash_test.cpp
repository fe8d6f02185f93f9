/*
 * Trashes a real folder inside a temporary home and checks on disk that the source has gone, its
 * content lies under Trash/files and a matching record under Trash/info, before trashing the same
 * path again to see the failure reported.
 */
#include "platform/linux/gio_trash.h"

#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace vantorix::platform::linux {
namespace {

namespace fs = std::filesystem;

// GIO reads HOME and XDG_DATA_HOME once per process, so this is the only test that trashes for real.
TEST(GioTrash, MovesAFolderIntoTheHomeTrashAndReportsWhatFails) {
  test_support::TemporaryHome home;
  const fs::path folder = home.home() / "Videos" / "Vantorix" / "doomed.vantorix";
  fs::create_directories(folder);
  // The unnamed stream closes at the end of this statement, so the file is complete on disk before
  // the folder moves.
  std::ofstream(folder / "project.json") << "{}";

  GioTrash trash;
  const fs::path paths[] = {folder};
  auto moved = trash.move_to_trash(paths);
  ASSERT_TRUE(moved) << moved.error().display();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::exists(home.data_home() / "Trash" / "files" / "doomed.vantorix" / "project.json"));
  EXPECT_TRUE(fs::exists(home.data_home() / "Trash" / "info" / "doomed.vantorix.trashinfo"));

  // The first call took the folder away, so the same path now names nothing.
  auto missing = trash.move_to_trash(paths);
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().display().find("No such file or directory"), std::string::npos)
      << missing.error().display();
}

}  // namespace
}  // namespace vantorix::platform::linux
