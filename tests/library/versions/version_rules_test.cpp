/*
 * States the two rules that other version code relies on: which ids are well formed, and which
 * JSON values may be kept as settings. Both are plain functions, so the tests need no library on
 * disk and work at the edges of each range.
 */
#include "library/versions/version_rules.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::library {
namespace {

namespace json = common::json;

// The part after the prefix may have 6 to 24 characters, and the rows step just past both ends
// with 5 and 25. An empty id is not valid, yet below it counts as Main, as does no id at all, so
// the two questions must not be swapped.
TEST(VersionId, MainOrVFollowedBySixToTwentyFourLowerCaseLettersOrDigits) {
  const struct {
    std::string id;
    bool valid;
  } cases[] = {
      {"main", true},      {"v-abc123", true},   {"v-" + std::string(24, 'z'), true},
      {"v-09azaz", true},  {"v-abc12", false},   {"v-" + std::string(25, 'a'), false},
      {"v-abC123", false}, {"v-abc-123", false}, {"v-abc/12", false},
      {"V-abc123", false}, {"Main", false},      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_version_id(c.id), c.valid) << c.id;
  EXPECT_TRUE(is_main_version_id(std::nullopt));
  EXPECT_TRUE(is_main_version_id(""));
  EXPECT_TRUE(is_main_version_id("main"));
  EXPECT_FALSE(is_main_version_id("v-abc123"));
}

TEST(VersionSettings, AnObjectUpToSixteenKibibytesOrNothing) {
  // {"k":"…"} is 8 bytes around the text.
  const auto object_of = [](std::size_t compact_bytes) {
    json::Value value = json::Value::object();
    // Takes off the 8 wrapper bytes, so the argument is the size of the whole compact text: 16384
    // gives 16376 letters. It must be at least 8, or the unsigned subtraction wraps.
    value.set("k", std::string(compact_bytes - 8, 'x'));
    return value;
  };
  const json::Value largest = object_of(16384);
  // Confirms the helper's arithmetic first; if it were off by one, the limit checks below would
  // prove nothing.
  ASSERT_EQ(json::to_compact(largest).size(), 16384u);
  auto kept = check_version_settings(&largest);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, largest);

  const json::Value null;
  // A null value and a null pointer both succeed with nothing inside, which differs from a
  // refusal: the outer result holds nullopt.
  EXPECT_EQ(*check_version_settings(&null), std::nullopt);
  EXPECT_EQ(*check_version_settings(nullptr), std::nullopt);

  // The first is an object one byte too large; the others are small but of the wrong type.
  const json::Value refused[] = {object_of(16385), json::Value("text"), json::Value(3), json::Value::array()};
  for (const json::Value& value : refused) {
    auto checked = check_version_settings(&value);
    // Shows at most 40 characters, since the first value would print over 16000.
    ASSERT_FALSE(checked) << json::to_compact(value).substr(0, 40);
    EXPECT_EQ(checked.error().display(), "Invalid version settings");
  }
}

}  // namespace
}  // namespace vantorix::library
