/*
 * Checks which file names may be used for an export, given a list of permitted endings. A name
 * passes on its characters, its length and its last ending together, so most rows break one of
 * these rules and leave the others intact.
 */
#include "library/export/export_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantorix::library {
namespace {

TEST(ExportNames, OnlyPlainNamesWithAnExportEndingPass) {
  struct Case {
    std::string name;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"Demo.MOV", true},  // the ending is compared in lower case
      {"notes.md", true},
      {"captions.vtt", true},
      {"a_b-c.1.webm", true},
      {"clip.gif", true},
      {"subs.srt", true},
      {std::string(156, 'a') + ".mp4", true},  // 160 bytes
      {".mp4", false},                         // leading dot
      {".hidden.mp4", false},
      {"a..mp4", false},  // two dots in a row
      {"my clip.mp4", false},
      {"clip.mp4.part", false},
      {"film.mkv", false},
      {"r\xC3\xA9sum\xC3\xA9.mp4", false},      // accented letters
      {std::string(157, 'a') + ".mp4", false},  // 161 bytes
      {"", false},
      {"mp4", false},
      {"../clip.mp4", false},
      {"sub/clip.mp4", false},
      {"sub\\clip.mp4", false},
      {"clip.mp4\n", false},
      {std::string("clip\0.mp4", 9), false},
  };
  // The row with a zero byte states its length of 9, since a plain literal would stop at "clip"
  // and be refused for its missing ending instead.
  for (const auto& c : cases) {
    EXPECT_EQ(is_allowed_export_name(c.name, kExportSuffixes), c.passes) << c.name;
  }
}

TEST(ExportNames, OtherCallersPassTheirOwnEndings) {
  // The list replaces the export endings, so an mp4 name fails here although it passes above.
  const std::vector<std::string_view> images = {".png"};
  EXPECT_TRUE(is_allowed_export_name("shot.PNG", images));
  EXPECT_FALSE(is_allowed_export_name("clip.mp4", images));
}

}  // namespace
}  // namespace vantorix::library
