/*
 * Checks the untyped JSON tree: how parse classes a number, which value a repeated key keeps, how
 * objects are edited and how escapes are decoded.
 */
#include "common/json/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vantorix::common::json {
namespace {

TEST(JsonValue, NumbersKeepTheirKind) {
  // Integers go to Unsigned or Signed as far as 64 bits reach, and one step beyond either end
  // falls back to Float. A minus sign on zero, a point or an exponent also makes a Float, even for
  // a whole value such as 1e2.
  const struct {
    const char* text;
    Value::Kind kind;
  } cases[] = {
      {"0", Value::Kind::Unsigned},
      {"18446744073709551615", Value::Kind::Unsigned},
      {"-1", Value::Kind::Signed},
      {"-9223372036854775808", Value::Kind::Signed},
      {"-9223372036854775809", Value::Kind::Float},
      {"18446744073709551616", Value::Kind::Float},
      {"-0", Value::Kind::Float},
      {"1.0", Value::Kind::Float},
      {"1e2", Value::Kind::Float},
  };
  for (const auto& c : cases) {
    auto v = parse(c.text);
    ASSERT_TRUE(v) << c.text;
    EXPECT_EQ(v->kind(), c.kind) << c.text;
  }
  EXPECT_EQ(parse("18446744073709551615")->to_u64(), UINT64_MAX);
  EXPECT_EQ(parse("-9223372036854775808")->to_i64(), INT64_MIN);
  EXPECT_EQ(to_text(*parse("[1,-1,1.0,1e300]"), Style::Compact), "[1,-1,1.0,1e300]");
}

TEST(JsonValue, ARepeatedKeyKeepsItsLastValue) {
  auto v = parse(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(v);
  EXPECT_EQ(to_text(*v, Style::Compact), R"({"a":3,"b":2})");
}

TEST(JsonValue, ObjectEditsKeepKeyOrder) {
  Value v = Value::object();
  v.set("m", 1);
  v.set("c", "x");
  v.set("x", Value::array({true, nullptr}));
  // Replaces the value set for c before; the key keeps its single place.
  v.set("c", 2.5);
  EXPECT_EQ(to_text(v, Style::Compact), R"({"c":2.5,"m":1,"x":[true,null]})");
  EXPECT_TRUE(v.erase("m"));
  EXPECT_FALSE(v.erase("m"));
  ASSERT_NE(v.find("c"), nullptr);
  EXPECT_EQ(v.find("c")->to_f64(), 2.5);
  EXPECT_EQ(v.find("missing"), nullptr);
  EXPECT_EQ(Value(5).find("c"), nullptr);
}

TEST(JsonValue, EscapedKeysAndStringsDecode) {
  // The escaped units d83d and de00 form one surrogate pair: 0x10000 + (0x3d << 10) + 0x200 =
  // 0x1f600, the emoji expected below.
  auto v = parse(R"({"k\"ey":"a\u00e9\ud83d\ude00\/"})");
  ASSERT_TRUE(v);
  ASSERT_NE(v->find("k\"ey"), nullptr);
  EXPECT_EQ(v->find("k\"ey")->as_string(), "aé😀/");
}

TEST(JsonValue, MembersWithEscapedKeysAndValuesDoNotShareStorage) {
  // Were the decoded text kept in one shared buffer, the second member would overwrite the first,
  // so both are looked up after the whole parse.
  auto v = parse(R"({"a\n":"x\ty","b\n":"z\tw"})");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->find("a\n")->as_string(), "x\ty");
  EXPECT_EQ(v->find("b\n")->as_string(), "z\tw");
}

}  // namespace
}  // namespace vantorix::common::json
