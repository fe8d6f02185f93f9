/*
 * Runs check_export_file_name over a table of names. An accepted name must come back in the
 * expected form, which may differ from what was given, and a refused one must carry the one shared
 * message. A last test swaps the list of suffixes to show that the caller's list decides which
 * endings pass.
 */
#include "agents/export_file_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vantorix::agents {
namespace {

struct NameCase {
  // Both fields are views, so the text behind them must outlive the case; the two long names are
  // therefore constants of the file.
  std::string_view given;
  std::optional<std::string_view> accepted;  // none: refused
};

// The name as a test's title shows it: bytes outside printable ASCII as \xNN.
void PrintTo(const NameCase& name_case, std::ostream* out) {
  for (const char c : name_case.given) {
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison; where
    // it is unsigned, they fail the second.
    if (c >= 0x20 && c < 0x7F) {
      *out << c;
    } else {
      *out << "\\x" << std::hex << (static_cast<unsigned>(c) & 0xFFU) << std::dec;
    }
  }
}

class ExportFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ExportFileName, FollowsTheOneRuleOfExportNames) {
  const auto [given, accepted] = GetParam();
  auto name = check_export_file_name(given, kGuideExportSuffixes);
  if (accepted) {
    ASSERT_TRUE(name) << given;
    EXPECT_EQ(*name, *accepted);
  } else {
    ASSERT_FALSE(name) << given;
    EXPECT_EQ(name.error().display(), kNotAnExportFileName);
  }
}

// 117 + 3 = 120 bytes, the longest name accepted; the next constant is one byte over.
const std::string k120Bytes = std::string(117, 'a') + ".md";
const std::string k121Bytes = std::string(118, 'a') + ".md";

// Spaces and tabs around a name are trimmed, but a tab inside refuses it. Letters and digits of
// other scripts pass, while signs, emoji, a no-break space, a combining mark and broken UTF-8 do
// not. The name with a null byte needs its length of 7, or the view would end at "nul".
INSTANTIATE_TEST_SUITE_P(
    Names, ExportFileName,
    ::testing::Values(NameCase{"Guide.MD", "Guide.MD"},
                      NameCase{"  Onboarding guide_v2-final.docx \t", "Onboarding guide_v2-final.docx"},
                      NameCase{"Übersicht für Kunden.html", "Übersicht für Kunden.html"},
                      NameCase{"手順書 ٣.json", "手順書 ٣.json"}, NameCase{k120Bytes, k120Bytes},
                      NameCase{k121Bytes, std::nullopt}, NameCase{".md", std::nullopt},
                      NameCase{".hidden.zip", std::nullopt}, NameCase{"a/b.md", std::nullopt},
                      NameCase{"..\\b.md", std::nullopt}, NameCase{"notes.txt", std::nullopt},
                      NameCase{"", std::nullopt}, NameCase{"   ", std::nullopt}, NameCase{"tab\there.md", std::nullopt},
                      NameCase{"©2026.md", std::nullopt}, NameCase{"nbsp\xC2\xA0here.md", std::nullopt},
                      NameCase{"emoji 😀.md", std::nullopt}, NameCase{"mark e\xCC\x81.md", std::nullopt},
                      NameCase{"broken \xC3.md", std::nullopt},
                      NameCase{std::string_view("nul\0.md", 7), std::nullopt}));

TEST(ExportFileNameSuffixes, DocumentationExportsTakeOnlyZipAndWord) {
  EXPECT_TRUE(check_export_file_name("Articles.ZIP", kDocExportSuffixes));
  EXPECT_TRUE(check_export_file_name("Article.docx", kDocExportSuffixes));
  // The .md and .html endings pass with the guide's list above and fail with this one.
  EXPECT_FALSE(check_export_file_name("Article.md", kDocExportSuffixes));
  EXPECT_FALSE(check_export_file_name("Article.html", kDocExportSuffixes));
}

}  // namespace
}  // namespace vantorix::agents
