/*
 * Checks how the app's data, cache and config folders are chosen: from the XDG variable when it is
 * usable, otherwise from a fixed place below the home folder. Each test builds its own
 * TemporaryHome and changes variables through it before asking for a folder.
 */
#include "common/app_folders.h"

#include "support/temporary_home.h"

#include <gtest/gtest.h>

namespace vantorix::common {
namespace {

using test_support::TemporaryHome;

TEST(AppDataDir, FollowsTheXdgDataHome) {
  TemporaryHome home;
  auto folder = app_data_dir();
  ASSERT_TRUE(folder) << folder.error().display();
  EXPECT_EQ(*folder, home.data_home() / "com.vantorix.desktop");
}

// Unset, empty and relative values are each treated as if the variable were missing.
TEST(AppDataDir, FallsBackToTheHomeFolderWhenXdgDataHomeIsUnusable) {
  TemporaryHome home;
  for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>(""),
                                                  std::optional<std::string>("relative/data")}) {
    home.set_variable("XDG_DATA_HOME", value);
    auto folder = app_data_dir();
    ASSERT_TRUE(folder) << folder.error().display();
    EXPECT_EQ(*folder, home.home() / ".local/share/com.vantorix.desktop") << value.value_or("(unset)");
  }
}

// The home folder found here depends on the machine, so the test checks that the path is absolute
// and ends in share/com.vantorix.desktop.
TEST(AppDataDir, UsesThePasswordDatabaseWithoutHome) {
  TemporaryHome home;
  home.set_variable("XDG_DATA_HOME", std::nullopt);
  home.set_variable("HOME", std::nullopt);
  auto folder = app_data_dir();
  ASSERT_TRUE(folder) << folder.error().display();
  EXPECT_TRUE(folder->is_absolute());
  EXPECT_EQ(folder->filename(), "com.vantorix.desktop");
  EXPECT_EQ(folder->parent_path().filename(), "share");
}

TEST(AppCacheDir, FollowsTheXdgCacheHomeElseTheHomeFolder) {
  TemporaryHome home;
  EXPECT_EQ(app_cache_dir().value(), home.cache_home() / "com.vantorix.desktop");
  home.set_variable("XDG_CACHE_HOME", "relative/cache");
  EXPECT_EQ(app_cache_dir().value(), home.home() / ".cache/com.vantorix.desktop");
}

// Unlike the data and cache folders, this one comes back without the app's own folder name.
TEST(UserConfigDir, FollowsXdgConfigHomeElseTheHomeFolder) {
  TemporaryHome home;
  EXPECT_EQ(user_config_dir(), home.config_home());
  home.set_variable("XDG_CONFIG_HOME", "relative/config");
  EXPECT_EQ(user_config_dir(), home.home() / ".config");
  EXPECT_EQ(home_folder(), home.home());
}

}  // namespace
}  // namespace vantorix::common
