/*
 * Checks how a free title becomes a visible file name that ends in .png and cannot act as a path.
 */
#include "screenshots/screenshot_names.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::screenshots {
namespace {

TEST(ScreenshotNames, SanitizedFileNames) {
  // Endings are stripped before the blanks they leave: "shot.png.png" loses both, but "shot.png
  // .png" loses one, is trimmed to "shot.png" and gets a new ending. The limit of 120 leaves out
  // the ending.
  const std::pair<std::string, std::string> rows[] = {
      {"Demo", "Demo.png"},
      {"a/b:c", "a-b-c.png"},
      {"  Zürich (2) ", "Zürich (2).png"},
      {"shot.png.png", "shot.png"},
      {"shot.png .png", "shot.png.png"},
      {"", "Vantorix Screenshot.png"},
      {"   ", "Vantorix Screenshot.png"},
      {".png", "Vantorix Screenshot.png"},
      {"日本語", "日本語.png"},
      {"line\nbreak", "line-break.png"},
      {std::string(130, 'a'), std::string(120, 'a') + ".png"},
      // Never hidden, never "." or "..", never a path.
      {".hidden", "-hidden.png"},
      {"  ..x.png", "--x.png"},
      {".", "-.png"},
      {"..", "--.png"},
      {"../escaped", "---escaped.png"},
      {"/etc/passwd", "-etc-passwd.png"},
      {"a.b", "a.b.png"},
  };
  for (const auto& [title, name] : rows) EXPECT_EQ(sanitize_file_name(title), name) << title;
  EXPECT_EQ(trim_png_suffix("a.png.png"), "a");
  EXPECT_EQ(trim_png_suffix("a.PNG"), "a.PNG");
}

}  // namespace
}  // namespace vantorix::screenshots
