/*
 * Pins the exact wording and position of the reader's errors. The table rows take one of two
 * paths: from_text, which reads a record straight from the text and can report line and column, or
 * parse followed by from_value, where the position is gone by the time the record rules apply.
 * Both helpers turn success into "ok", so one string comparison covers accepted and rejected input
 * alike.
 */
#include "common/json/json.h"
#include "sample_record.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::common::json {
namespace {

using test_records::Sample;

struct Case {
  std::string text;
  std::string message;  // as displayed: with the position when read from text
};

std::string read_sample_text(const std::string& text) {
  auto result = from_text<Sample>(text);
  return result ? "ok" : result.error().display();
}

// The prefix keeps a failure of parse apart from a failure of the record rules, so a row that
// expects a rule error cannot pass on a syntax error.
std::string read_sample_value(const std::string& text) {
  auto parsed = parse(text);
  if (!parsed) return "unparsed: " + parsed.error().display();
  auto result = from_value<Sample>(*parsed);
  return result ? "ok" : result.error().display();
}

// The column depends on when the fault is known. A missing field is reported at the closing brace,
// a repeated one at the end of its second key, and a wrong scalar at its last character: in
// {"name":"a","count":5.0} the number fills columns 21 to 23, so the error says 23. A container of
// the wrong kind is refused before it is entered: the brace after "tags": stands at column 20 and
// the error says 19.
TEST(JsonReaderMessages, FieldRulesFromText) {
  // Two rows sit just outside their types: 65536 is one above the u16 maximum and 4294967296 one
  // above that of u32. A number with a fraction or exponent is a type error even when its value is
  // whole, as with 5.0 and 1e3.
  const Case cases[] = {
      {R"({})", "missing field `name` at line 1 column 2"},
      {"{\n  \"port\": 1\n}", "missing field `name` at line 3 column 1"},
      {R"({"name":"a","name":"b"})", "duplicate field `name` at line 1 column 18"},
      {R"({"name":"a","extra":1,"extra":2})", "ok"},
      {R"({"name":"a","enabled":null})", "invalid type: null, expected a boolean at line 1 column 26"},
      {R"({"name":"a","count":5.0})", "invalid type: floating point `5.0`, expected u32 at line 1 column 23"},
      {R"({"name":"a","count":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 22"},
      {R"({"name":"a","count":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 30"},
      {R"({"name":"a","port":65536})", "invalid value: integer `65536`, expected u16 at line 1 column 24"},
      {R"({"name":"a","createdAt":1e3})", "invalid type: floating point `1000.0`, expected u64 at line 1 column 27"},
      {R"({"name":"a","count":"5"})", "invalid type: string \"5\", expected u32 at line 1 column 23"},
      {R"({"name":"a","scale":true})", "invalid type: boolean `true`, expected f64 at line 1 column 24"},
      {R"({"name":7})", "invalid type: integer `7`, expected a string at line 1 column 9"},
      {R"({"name":"a","tags":{}})", "invalid type: map, expected a sequence at line 1 column 19"},
      {R"({"name":"a","points":[]})", "invalid type: sequence, expected a map at line 1 column 21"},
      {R"({"name":"a","origin":"here"})", "invalid type: string \"here\", expected struct Point at line 1 column 27"},
      {R"({"name":"a","origin":{"x":1}})", "missing field `y` at line 1 column 28"},
      {R"("text")", "invalid type: string \"text\", expected struct Sample at line 1 column 6"},
      {R"(["a", 1, 2])", "invalid length 3, expected struct Sample with 14 elements at line 1 column 11"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_sample_text(c.text), c.message) << c.text;
}

TEST(JsonReaderMessages, FieldRulesFromParsedValueCarryNoPosition) {
  // The theme row with 3 differs from the text path in wording as well as position: a parsed value
  // says what kinds it accepts, while the text path says only that a value was expected.
  const Case cases[] = {
      {R"({})", "missing field `name`"},
      {R"({"name":"a","enabled":null})", "invalid type: null, expected a boolean"},
      {R"({"name":"a","count":5.0})", "invalid type: floating point `5.0`, expected u32"},
      {R"({"name":"a","count":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"name":"a","theme":"Dark"})", "unknown variant `Dark`, expected `dark` or `light`"},
      {R"({"name":"a","theme":3})", "invalid type: integer `3`, expected string or map"},
      {R"({"name":"a","origin":{"x":1}})", "missing field `y`"},
      {R"(["a", 1, 2])", "invalid length 3, expected struct Sample with 14 elements"},
      // A parsed object cannot repeat a key: the last one wins before the record sees it.
      {R"({"name":"a","name":"b"})", "ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_sample_value(c.text), c.message) << c.text;
}

// Two choices are joined by "or", three are listed after "one of". An unknown name is reported at
// the end of its string, a non-string at its first character, so null at columns 21 to 24 gives
// 21.
TEST(JsonReaderMessages, EnumerationTexts) {
  const Case cases[] = {
      {R"({"name":"a","theme":"Dark"})", "unknown variant `Dark`, expected `dark` or `light` at line 1 column 26"},
      {R"({"name":"a","corner":"top"})", "unknown variant `top`, expected one of `topLeft`, `bottom-right`, `center` at line 1 column 26"},
      {R"({"name":"a","corner":"bottom-right"})", "ok"},
      {R"({"name":"a","theme":3})", "expected value at line 1 column 21"},
      {R"({"name":"a","theme":null})", "expected value at line 1 column 21"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_sample_text(c.text), c.message) << c.text;
}

// Input that ends early names the innermost construct still open: a value, an object, a list or a
// string. Empty input reports column 0, since no character has been read.
TEST(JsonReaderMessages, SyntaxErrors) {
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   \n ", "EOF while parsing a value at line 2 column 1"},
      {"{\"name\":\"a\"} {}", "trailing characters at line 1 column 14"},
      {"{\"name\":\"a\"}\n{\"name\":\"b\"}", "trailing characters at line 2 column 1"},
      {"x", "expected value at line 1 column 1"},
      {R"({"name" "a"})", "expected `:` at line 1 column 9"},
      {R"({"name":"a" "b"})", "expected `,` or `}` at line 1 column 13"},
      {R"({"name":"a","tags":["x" "y"]})", "expected `,` or `]` at line 1 column 25"},
      {R"({"name":"a")", "EOF while parsing an object at line 1 column 11"},
      {R"({"name":"a","tags":["x")", "EOF while parsing a list at line 1 column 23"},
      {R"({"name":"a)", "EOF while parsing a string at line 1 column 10"},
      {R"({"name":"a\q"})", "invalid escape at line 1 column 12"},
      {R"({"name":"a\u12"})", "invalid escape at line 1 column 16"},
      {R"({"name":"a","count":01})", "invalid number at line 1 column 22"},
      {R"({"name":"a","count":-})", "invalid number at line 1 column 22"},
      {R"({"name":"a","scale":1.})", "invalid number at line 1 column 23"},
      {R"({"name":"a","scale":1e400})", "number out of range at line 1 column 25"},
      {R"({"name":"a",})", "trailing comma at line 1 column 13"},
      {R"({"name":"a","tags":["x",]})", "trailing comma at line 1 column 25"},
      {R"({"name":"a",5:1})", "key must be a string at line 1 column 13"},
      {R"({"name":"a","enabled":tru})", "expected ident at line 1 column 26"},
      {"{\"name\":\"a\tb\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 11"},
      {"{\"name\":\"\xC3\x28\"}", "invalid unicode code point at line 1 column 12"},
      {R"({"name":"\udc00"})", "lone leading surrogate in hex escape at line 1 column 15"},
      {R"({"name":"\ud800x"})", "unexpected end of hex escape at line 1 column 16"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_sample_text(c.text), c.message) << c.text;
}

TEST(JsonReaderMessages, IntegerRanges) {
  // The bounds of i32 pass and their neighbours one step outside fail. -0 counts as floating
  // point, because an integer cannot hold a negative zero.
  const Case cases[] = {
      {"-5", "ok"},
      {"2147483647", "ok"},
      {"-2147483648", "ok"},
      {"2147483648", "invalid value: integer `2147483648`, expected i32 at line 1 column 10"},
      {"-2147483649", "invalid value: integer `-2147483649`, expected i32 at line 1 column 11"},
      {"-0", "invalid type: floating point `-0.0`, expected i32 at line 1 column 2"},
      {"1.5", "invalid type: floating point `1.5`, expected i32 at line 1 column 3"},
  };
  for (const auto& c : cases) {
    auto result = from_text<std::int32_t>(c.text);
    EXPECT_EQ(result ? "ok" : result.error().display(), c.message) << c.text;
  }
  EXPECT_EQ(from_text<std::uint64_t>("18446744073709551615").value(), UINT64_MAX);
  // One above the u64 maximum no longer fits an integer, so it is read as floating point and fails
  // on type, not on range.
  EXPECT_EQ(from_text<std::uint64_t>("18446744073709551616").error().message(),
            "invalid type: floating point `1.8446744073709552e19`, expected u64");
}

TEST(JsonReaderMessages, NestingBeyondTheLimitFailsCleanly) {
  // 127 open brackets are accepted; the 128th is refused as it is read, hence column 128 below.
  const std::string deep_ok = std::string(127, '[') + std::string(127, ']');
  EXPECT_TRUE(parse(deep_ok));

  const std::string too_deep = std::string(128, '[') + std::string(128, ']');
  auto result = parse(too_deep);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().display(), "recursion limit exceeded at line 1 column 128");

  // An undeclared member is skipped under the same limit, so hostile input cannot recurse deeply.
  const std::string hostile = R"({"name":"a","junk":)" + std::string(100000, '[');
  // The array is never closed, so the expected message also shows that reading stops at the limit
  // instead of running on to the end of the input.
  auto record = from_text<Sample>(hostile);
  ASSERT_FALSE(record);
  EXPECT_EQ(record.error().message(), "recursion limit exceeded");
}

TEST(JsonReaderMessages, AnInvalidFileFailsWholeAndStopsAtTheFirstFault) {
  // port is wrong as well, but count comes first in the text and is the only fault reported.
  auto result = from_text<Sample>(R"({"name":"a","count":-1,"port":"x"})");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message(), "invalid value: integer `-1`, expected u32");
}

}  // namespace
}  // namespace vantorix::common::json
