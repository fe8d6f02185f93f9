#include "app/desktop/software_painting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vantorix::app::desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// A device folder of its own per test, and the engine's switch as it was before the test.
class SoftwarePainting : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    devices_ = fs::temp_directory_path() / ("vantorix-dri-" + std::to_string(::getpid()));
    fs::create_directories(devices_);
    // The value is copied into a string before the unset, since the pointer from getenv may not
    // outlive that change.
    if (const char* value = std::getenv(kVariable)) saved_ = value;
    ::unsetenv(kVariable);
  }
  void TearDown() override {
    fs::remove_all(devices_);
    if (saved_)
      ::setenv(kVariable, saved_->c_str(), 1);
    else
      ::unsetenv(kVariable);
  }
  void add_device(const char* name) { std::ofstream(devices_ / name).put('\n'); }
  // An unset variable gives nullopt, which stays distinct from one set to an empty string.
  static std::optional<std::string> variable() {
    const char* value = std::getenv(kVariable);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
  }

  fs::path devices_;
  std::optional<std::string> saved_;
};

TEST_F(SoftwarePainting, PagesArePaintedOnTheProcessorOnlyWhereNoRenderNodeIs) {
  EXPECT_FALSE(has_render_node(devices_ / "missing"));
  add_device("card0");  // a display controller alone draws nothing for the engine
  EXPECT_FALSE(has_render_node(devices_));
  paint_on_processor_without_graphics_device(devices_);
  EXPECT_EQ(variable(), "1");

  ::unsetenv(kVariable);
  // The first half left the variable at "1", so it is cleared above; otherwise the nullopt check
  // below would see the old value.
  add_device("renderD128");
  EXPECT_TRUE(has_render_node(devices_));
  paint_on_processor_without_graphics_device(devices_);
  EXPECT_EQ(variable(), std::nullopt);
}

TEST_F(SoftwarePainting, TheUsersOwnChoiceIsKept) {
  ::setenv(kVariable, "0", 1);
  // The folder has no render node, the case that gives "1" when the variable is unset, so "0"
  // shows that an existing value wins.
  paint_on_processor_without_graphics_device(devices_);
  EXPECT_EQ(variable(), "0");
}

}  // namespace
}  // namespace vantorix::app::desktop
