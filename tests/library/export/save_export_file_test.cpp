#include "library/export/save_export_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantorix::library {
namespace {

TEST(SaveExportFile, NamesAreCleanedAndOnlyDocumentsPass) {
  const std::string long_stem(156, 'a');
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"Report.PDF", "Report.PDF"},
      {"../../notes.txt", "notes.txt"},
      {"C:\\Users\\me\\notes.txt", "notes.txt"},
      {".config.json", "config.json"},
      {"  ...hidden.md  ", "hidden.md"},
      {"\xE2\x80\x83report.html", "report.html"},  // Unicode white space is trimmed too
      {"r\xC3\xA9sum\xC3\xA9.docx", "r\xC3\xA9sum\xC3\xA9.docx"},
      {"\xE6\x8A\xA5\xE5\x91\x8A.zip", "\xE6\x8A\xA5\xE5\x91\x8A.zip"},  // CJK letters
      {"a:b?c.md", "a-b-c.md"},
      {"Q3 (final).zip", "Q3 (final).zip"},
      {"tab\there.txt", "tab-here.txt"},
      {"emoji\xF0\x9F\x98\x80.txt", "emoji-.txt"},
      {"x.a" + std::string(200, 'b') + ".pdf", std::nullopt},  // the cut leaves ".abbb…" as the ending
      {long_stem + ".pdf", std::nullopt},                      // 160 characters: the cut removes the ending
      {"  .txt", std::nullopt},
      {"archive.tar.gz", std::nullopt},
      {"capture.har", "capture.har"},  // a bug report's network log
      {"Network log.HAR", "Network log.HAR"},
      {"movie.mp4", std::nullopt},
      {"README", std::nullopt},
      {"", std::nullopt},
      {"dir/", std::nullopt},
      {"run.sh" + std::string(200, ' ') + ".pdf", std::nullopt},  // trimming would leave a script
      {" . .\"\"A.html", "--A.html"},                             // trimming would uncover a hidden name
      {". .txt", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    auto cleaned = clean_export_file_name(name);
    if (expected) {
      ASSERT_TRUE(cleaned) << name;
      EXPECT_EQ(*cleaned, *expected) << name;
    } else {
      ASSERT_FALSE(cleaned) << name << " gave " << *cleaned;
      EXPECT_EQ(cleaned.error().display(), kCannotSaveKind) << name;
    }
  }
  // A long name whose cut ends at an earlier document ending is proposed with that ending.
  const std::string earlier = std::string(146, 'a') + ".pdf.txt";
  auto cleaned = clean_export_file_name(earlier);
  ASSERT_TRUE(cleaned);
  EXPECT_EQ(*cleaned, std::string(146, 'a') + ".pdf");
}

}  // namespace
}  // namespace vantorix::library
