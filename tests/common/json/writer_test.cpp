/*
 * Pins the writer's output byte for byte and checks that the reader takes it back. The small
 * tables cover single floats and strings; populated_sample supplies a record with most fields
 * changed from their defaults for the pretty and the round-trip tests. Fields of a record come out
 * in declared order, whereas the keys of maps and free-form objects are sorted.
 */
#include "common/json/json.h"
#include "sample_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vantorix::common::json {
namespace {

using test_records::Point;
using test_records::Sample;
using test_records::Theme;

TEST(JsonWriter, FloatsUseTheShortestRoundTripForm) {
  // Plain notation holds up to 1e15 and down to 1e-5 in these rows; 1e16 and 1e-6 switch to an
  // exponent. A whole value in plain notation keeps its .0, so it reads back as floating point and
  // not as an integer.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.0"},           {-0.0, "-0.0"},          {3.0, "3.0"},
      {100.0, "100.0"},       {0.1, "0.1"},            {1.5, "1.5"},
      {-2.25, "-2.25"},       {1e15, "1000000000000000.0"}, {1e16, "1e16"},
      {1.5e16, "1.5e16"},     {1e20, "1e20"},          {0.001234, "0.001234"},
      {1e-5, "0.00001"},      {1e-6, "1e-6"},          {1.5e-7, "1.5e-7"},
      {123456.789, "123456.789"}, {5e-324, "5e-324"},  {1.7976931348623157e308, "1.7976931348623157e308"},
      {std::numeric_limits<double>::infinity(), "null"}, {std::nan(""), "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_compact(c.value), c.text) << c.value;
    if (std::isfinite(c.value)) {
      auto back = from_text<double>(c.text);
      ASSERT_TRUE(back) << c.text;
      // Negative zero equals zero here, so its sign is checked only by the text comparison above.
      EXPECT_EQ(*back, c.value) << c.text;
    }
  }
}

TEST(JsonWriter, StringsEscapeOnlyWhatJsonRequires) {
  // The length passed for the nul row keeps the zero byte, which would otherwise end the string.
  // 0x1f is the last control character that must be escaped; 0x7f goes out as it is.
  const struct {
    std::string value;
    const char* text;
  } cases[] = {
      {"plain", R"("plain")"},
      {"quote \" and backslash \\", R"("quote \" and backslash \\")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x1f\x7f", "\"\\u001f\x7f\""},
      {"slash / and é 😀", "\"slash / and é 😀\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_compact(c.value), c.text);
    auto back = from_text<std::string>(c.text);
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(*back, c.value);
  }
}

Sample populated_sample() {
  Sample s;
  s.name = "Demo \"one\"";
  s.port = 8080;
  s.count = 4294967295u;
  s.createdAt = 1765000000000;
  s.scale = 2.0;
  s.enabled = false;
  s.theme = Theme::Light;
  // Keys are given out of order at both levels so that the expected text proves the sorting.
  s.state = *parse(R"({"b":[1,-2,3.5,{}],"a":{"z":null,"y":true},"c":[]})");
  s.tags = {"x", "y"};
  s.points = {{"zeta", Point{1, 2}}, {"alpha", Point{0.5, -1}}};
  s.note = std::nullopt;
  s.share_url = "https://example.invalid/s/1";
  s.origin = Point{0, 0};
  return s;
}

TEST(JsonWriter, PrettyRecordIsByteExact) {
  const std::string expected = R"({
  "name": "Demo \"one\"",
  "port": 8080,
  "count": 4294967295,
  "createdAt": 1765000000000,
  "scale": 2.0,
  "enabled": false,
  "theme": "light",
  "corner": "center",
  "state": {
    "a": {
      "y": true,
      "z": null
    },
    "b": [
      1,
      -2,
      3.5,
      {}
    ],
    "c": []
  },
  "tags": [
    "x",
    "y"
  ],
  "points": {
    "alpha": {
      "x": 0.5,
      "y": -1.0
    },
    "zeta": {
      "x": 1.0,
      "y": 2.0
    }
  },
  "note": null,
  "shareUrl": "https://example.invalid/s/1",
  "origin": {
    "x": 0.0,
    "y": 0.0
  }
})";
  EXPECT_EQ(to_pretty(populated_sample()), expected);
}

TEST(JsonWriter, CompactRecordIsByteExactAndLeavesOutWhatItShould) {
  // share_url is unset and its member is missing from the text, while note and origin are unset
  // too but appear as null.
  Sample s;
  s.name = "n";
  EXPECT_EQ(to_compact(s),
            R"({"name":"n","port":47823,"count":0,"createdAt":0,"scale":1.0,"enabled":true,"theme":"dark",)"
            R"("corner":"center","state":null,"tags":[],"points":{},"note":null,"origin":null})");
}

TEST(JsonWriter, BothFormsRoundTripByteForByte) {
  const Sample original = populated_sample();
  for (Style style : {Style::Pretty, Style::Compact}) {
    const std::string text = to_text(original, style);
    auto back = from_text<Sample>(text);
    ASSERT_TRUE(back) << back.error().display();
    EXPECT_EQ(*back, original);
    // Equal values could still be written differently, so the second text is compared as well.
    EXPECT_EQ(to_text(*back, style), text);
  }
}

TEST(JsonWriter, UndeclaredMembersAreDroppedAndNullEqualsAbsent) {
  auto with_extra = from_text<Sample>(R"({"name":"n","note":null,"unknown":{"deep":[1,2]}})");
  auto without = from_text<Sample>(R"({"name":"n"})");
  ASSERT_TRUE(with_extra);
  ASSERT_TRUE(without);
  EXPECT_EQ(*with_extra, *without);
  EXPECT_EQ(to_compact(*with_extra), to_compact(*without));
  EXPECT_EQ(to_compact(*with_extra).find("unknown"), std::string::npos);
}

TEST(JsonWriter, FreeFormObjectsComeOutInAscendingByteOrder) {
  auto value = parse(R"({"b":1,"a":2,"B":3,"é":4,"aa":{"y":1,"x":2}})");
  ASSERT_TRUE(value);
  // Order follows the UTF-8 bytes: B is 0x42, a is 0x61, b is 0x62 and é starts with 0xc3; aa
  // follows its prefix a.
  EXPECT_EQ(to_text(*value, Style::Compact), R"({"B":3,"a":2,"aa":{"x":2,"y":1},"b":1,"é":4})");
}

}  // namespace
}  // namespace vantorix::common::json
