/*
 * Checks where the library is placed: movies_folder reads the videos folder from user-dirs.dirs,
 * and prepare_library_root creates the "Vantorix" folder inside it. Each test works in a temporary
 * home, writes that file as needed and then calls one of the two functions.
 */
#include "library/project/library_root.h"

#include "library/library_fixture.h"
#include "support/file_text.h"
#include "support/temporary_home.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryHome;

TEST(LibraryRoot, TheVideosFolderOfTheUserDirsFileElseTheHomeFolder) {
  TemporaryHome home;
  const std::string h = home.home().string();
  // Lines that are commented out, unquoted, relative or for another key leave the home folder as
  // the answer. $HOME counts just as a whole name, so "$HOMEWORK/x" is not expanded. Of two valid
  // lines the last wins, and a slash at the end is dropped.
  const struct {
    std::string user_dirs;
    fs::path movies;
  } cases[] = {
      {"", home.home()},
      {"# XDG_VIDEOS_DIR=\"$HOME/Commented\"\n", home.home()},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n", home.home() / "Videos"},
      {"  XDG_VIDEOS_DIR = \"$HOME/Films/\"\n", home.home() / "Films"},
      {"XDG_VIDEOS_DIR=\"$HOME\"\n", home.home()},
      {"XDG_VIDEOS_DIR=\"/srv/media/Vidéos\"\n", "/srv/media/Vidéos"},
      {"XDG_VIDEOS_DIR=\"$HOME/A\"\nXDG_VIDEOS_DIR=\"$HOME/B\"\n", home.home() / "B"},
      {"XDG_VIDEOS_DIR=\"relative/Videos\"\n", home.home()},
      {"XDG_VIDEOS_DIR=\"$HOMEWORK/x\"\n", home.home()},
      {"XDG_VIDEOS_DIR=$HOME/Unquoted\n", home.home()},
      {"XDG_VIDEOS_DIRS=\"$HOME/Other\"\n", home.home()},
  };
  for (const auto& c : cases) {
    // Overwrites the file of the case before, so the cases do not add up.
    test_support::write_file_text(home.config_home() / "user-dirs.dirs", c.user_dirs);
    auto movies = movies_folder();
    ASSERT_TRUE(movies) << c.user_dirs;
    EXPECT_EQ(*movies, c.movies) << c.user_dirs;
  }
}

TEST(LibraryRoot, TheUserDirsFileIsFoundThroughTheConfigFolder) {
  TemporaryHome home;
  // Without the variable the config folder is ~/.config, which is created here because the file
  // has to go there.
  home.set_variable("XDG_CONFIG_HOME", std::nullopt);
  fs::create_directories(home.home() / ".config");
  test_support::write_file_text(home.home() / ".config" / "user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Clips\"\n");
  auto root = prepare_library_root();
  ASSERT_TRUE(root) << root.error().display();
  EXPECT_EQ(*root, home.home() / "Clips" / "Vantorix");
  EXPECT_TRUE(fs::is_directory(*root));
  EXPECT_TRUE(prepare_library_root());  // already there
}

TEST(LibraryRoot, AVideosFolderReachedThroughALinkGivesTheRealPath) {
  TemporaryHome home;
  fs::create_directories(home.home() / "disk" / "Films");
  fs::create_directory_symlink(home.home() / "disk" / "Films", home.home() / "Videos");
  // The "/./" adds a second detour besides the link; neither may show in the result.
  test_support::write_file_text(home.config_home() / "user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Videos/./\"\n");
  auto root = prepare_library_root();
  ASSERT_TRUE(root) << root.error().display();
  // The temporary home may itself lie behind a link, so the expected path is resolved as well.
  EXPECT_EQ(*root, fs::canonical(home.home()) / "disk" / "Films" / "Vantorix");
  EXPECT_TRUE(fs::is_directory(*root));
}

TEST(LibraryRoot, FailsWhenNoFolderCanHoldTheLibrary) {
  TemporaryHome home;
  // A plain file takes the name of the videos folder, so no library folder can be created below
  // it.
  test_support::write_file_text(home.home() / "Videos", "a file where the folder should be");
  test_support::write_file_text(home.config_home() / "user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n");
  auto root = prepare_library_root();
  ASSERT_FALSE(root);
  EXPECT_EQ(root.error().kind(), common::AppError::Kind::File);
}

}  // namespace
}  // namespace vantorix::library
