/*
 * Checks two field kinds of the JSON codec by reading and writing: 32-bit floats, and a nullable
 * member whose key must still be present. Reading ties both to a record description that from_text
 * and to_compact use.
 */
#include "common/json/json.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace vantorix::common::json {
namespace {

struct Reading {
  float confidence = 0;
  std::optional<std::string> session;
  friend bool operator==(const Reading&, const Reading&) = default;
};
constexpr auto json_record(Tag<Reading>) {
  return record<Reading>("Reading", defaulted("confidence", &Reading::confidence),
                         required_nullable("session", &Reading::session));
}

TEST(JsonFloat32, WritesTheFloatsOwnShortestDigits) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.9f, "0.9"},
      {0.1f, "0.1"},
      {1.0f, "1.0"},
      {0.33333334f, "0.33333334"},
      {16777216.0f, "16777216.0"},
      {1e-7f, "1e-7"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
      {std::numeric_limits<float>::infinity(), "null"},
  };
  // A float printed through double would show its rounding error: 0.9f would come out as
  // 0.8999999761581421 rather than 0.9.
  for (const auto& c : cases) EXPECT_EQ(to_compact(c.value), c.text) << c.text;
  for (float value : {0.9f, 0.123456789f, 3.4028235e38f, 1.17549435e-38f}) {
    auto back = from_text<float>(to_compact(value));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, value);
  }
}

TEST(JsonRequiredNullable, KeyMustBePresentButMayBeNull) {
  auto with_value = from_text<Reading>(R"({"session":"s"})");
  ASSERT_TRUE(with_value);
  EXPECT_EQ(with_value->session, "s");

  auto with_null = from_text<Reading>(R"({"session":null,"confidence":0.5})");
  ASSERT_TRUE(with_null);
  EXPECT_EQ(*with_null, (Reading{0.5f, std::nullopt}));
  // Members come out in the order of the record, not in that of the input.
  EXPECT_EQ(to_compact(*with_null), R"({"confidence":0.5,"session":null})");

  auto absent = from_text<Reading>(R"({"confidence":0.5})");
  ASSERT_FALSE(absent);
  // Column 18 is the closing brace: only there is it known that the key is absent.
  EXPECT_EQ(absent.error().display(), "missing field `session` at line 1 column 18");
}

}  // namespace
}  // namespace vantorix::common::json
