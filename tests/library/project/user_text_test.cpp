/*
 * Fixes how text typed by a user is trimmed, collapsed and cut, and how path bytes become
 * displayable text. Lengths are counted in characters, not bytes, and white space includes the
 * Unicode kinds. Titles and descriptions differ in one point of order: only a description is
 * trimmed again after its cut.
 */
#include "library/project/user_text.h"
#include "library/project/path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::library {
namespace {

// Takes a string piece because the characters under test need several bytes in UTF-8, which the
// fill constructor of std::string cannot repeat.
std::string repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Trimming comes first and the cut to 200 characters second. In the last row 199 letters, two
// spaces and a b make 202 characters, so the cut keeps one space at the end.
TEST(UserText, TitlesAreTrimmedOfUnicodeWhiteSpaceAndCutByCharacter) {
  const struct {
    std::string text;
    std::string title;
  } cases[] = {
      {"  Demo  ", "Demo"},
      {"\t\n Two words \r", "Two words"},
      {"\u00A0\u3000Wide\u2003", "Wide"},
      {"\u200BZero width\u200B", "\u200BZero width\u200B"},  // not white space
      {std::string(250, 'a'), std::string(200, 'a')},
      {repeated("é", 250), repeated("é", 200)},
      {repeated("😀", 201), repeated("😀", 200)},
      {std::string(199, 'a') + "  b", std::string(199, 'a') + " "},  // not trimmed after the cut
  };
  for (const auto& c : cases) {
    auto title = normalize_title(c.text);
    ASSERT_TRUE(title) << c.text;
    EXPECT_EQ(*title, c.title);
  }
  // The last text is blank only by the Unicode rule: a line separator, a no-break space and a tab.
  for (const std::string blank : {"", "   ", "\u2028\u00A0\t"}) {
    auto title = normalize_title(blank);
    ASSERT_FALSE(title);
    EXPECT_EQ(title.error().display(), "Enter a title");
  }
}

TEST(UserText, CollapsingLeavesOneSpaceBetweenWordsAndNoneAround) {
  EXPECT_EQ(collapse_white_space("  Two\twords   and\u3000\u00A0more \n"), "Two words and more");
  EXPECT_EQ(collapse_white_space("\u2028 \t"), "");
  EXPECT_EQ(collapse_white_space("é\u200Bü"), "é\u200Bü");
}

TEST(UserText, DescriptionsAreCutToFiveThousandCharactersOrRemoved) {
  // Descriptions have no error for blank text: it becomes nullopt. For the 4997 letters below, the
  // cut at 5000 keeps three of the four spaces, and the second trim then removes them.
  EXPECT_EQ(normalize_description(std::string(6000, 'd')), std::string(5000, 'd'));
  EXPECT_EQ(normalize_description("  note "), "note");
  EXPECT_EQ(normalize_description(""), std::nullopt);
  EXPECT_EQ(normalize_description("   "), std::nullopt);
  // The cut may end inside white space: none of it is kept at the end.
  EXPECT_EQ(normalize_description(std::string(4997, 'd') + "    tail"), std::string(4997, 'd'));
  // Seven two-byte letters and a space are 15 bytes but count as 8.
  EXPECT_EQ(character_count(repeated("ü", 7) + " "), 8u);
  EXPECT_EQ(first_characters(repeated("ü", 600), 500), repeated("ü", 500));
}

// A run of bytes that could still have begun a valid character gives one replacement, so E2 82
// gives one. After E0, ED or F4 the second byte here is out of range, so the lead stands alone and
// each following byte gets its own.
TEST(PathText, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"/home/ann/Vidéos", "/home/ann/Vidéos"},
      {"a\xFF"
       "b",
       "a\uFFFD"
       "b"},
      {"\xE2\x82", "\uFFFD"},                  // a truncated three-byte character
      {"\xE0\x80\x80", "\uFFFD\uFFFD\uFFFD"},  // overlong: the lead cannot take 0x80
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xF0\x9F\x98\x80", "😀"},
      {"\xF0\x9F\x98"
       "x",
       "\uFFFDx"},
  };
  for (const auto& c : cases) EXPECT_EQ(path_text(std::filesystem::path(c.bytes)), c.text);
}

}  // namespace
}  // namespace vantorix::library
