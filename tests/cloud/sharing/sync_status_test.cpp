/*
 * Exercises reading a sync status reply and turning its revision into an unsigned 64-bit count.
 * The reply keeps the number as it was sent, 4.5 included; the rounding and clamping belong to
 * remote_revision, which is tested with a plain double and with a looked-up JSON member.
 */
#include "cloud/sharing/sync/sync_status.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace vantorix::cloud {
namespace {

namespace json = common::json;

TEST(SyncStatus, ReadsTheRevisionAsAnyNumberAndNeedsBothFields) {
  const struct {
    std::string text;
    std::string error;  // empty: read
    Status status;
  } rows[] = {
      {R"({"editRevision":7,"canUpdate":true,"owner":"x"})", "", {7, true}},
      {R"({"editRevision":7.0,"canUpdate":false})", "", {7, false}},
      {R"([4.5,true])", "", {4.5, true}},
      {R"({"editRevision":7})", "missing field `canUpdate`", {}},
      {R"({"canUpdate":true})", "missing field `editRevision`", {}},
      {R"({"editRevision":"7","canUpdate":true})", "\"7\"", {}},
  };
  for (const auto& row : rows) {
    auto read = read_sync_status_reply(*json::parse(row.text));
    if (row.error.empty()) {
      ASSERT_TRUE(read) << row.text << ": " << read.error().display();
      EXPECT_EQ(*read, row.status) << row.text;
    } else {
      ASSERT_FALSE(read) << row.text;
      EXPECT_NE(read.error().message().find(row.error), std::string::npos) << read.error().message();
    }
  }
}

TEST(SyncStatus, RevisionsAreMadeWholeAndNonNegative) {
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
  // Halves round up, so 4.5 gives 5 while 4.49 gives 4; negative numbers and NaN give 0.
  // 18446744073709551616.0 is 2 to the power 64, one past the largest value, so it is held at the
  // maximum.
  const struct {
    double number;
    std::uint64_t revision;
  } rows[] = {{4.5, 5},         {4.49, 4},
              {-3, 0},          {-0.5, 0},
              {7, 7},           {std::numeric_limits<double>::quiet_NaN(), 0},
              {1e30, kLargest}, {18446744073709551616.0, kLargest}};
  for (const auto& row : rows) EXPECT_EQ(remote_revision(row.number), row.revision) << row.number;

  // A member that is absent or a string gives nullopt, which stays distinct from the 0 that -2 is
  // raised to.
  const struct {
    std::string text;
    std::optional<std::uint64_t> revision;
  } members[] = {{R"({"r":18446744073709551615})", kLargest},
                 {R"({"r":2.5})", 3},
                 {R"({"r":-2})", 0},
                 {R"({"r":"9"})", std::nullopt},
                 {R"({})", std::nullopt}};
  for (const auto& row : members) {
    EXPECT_EQ(remote_revision(json::parse(row.text)->find("r")), row.revision) << row.text;
  }
}

}  // namespace
}  // namespace vantorix::cloud
