/*
 * Pins down how JSON text becomes SyncOptions and which texts are refused. One table pairs
 * accepted objects, and one positional array, with the value each must give; the other pairs
 * refused texts with a fragment that the error message must contain.
 */
#include "cloud/sharing/sync/sync_options.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::cloud {
namespace {

namespace json = common::json;

// An absent overwrite reads as false, an absent or null width as nullopt, and an unknown member
// such as extra is ignored.
TEST(SyncOptions, ReadsWhatTheUpdateDialogSends) {
  const struct {
    std::string text;
    SyncOptions options;
  } rows[] = {
      {R"({"id":"p1"})", {"p1", false, std::nullopt, std::nullopt}},
      {R"({"id":"p1","overwrite":true,"width":1920,"height":1080,"extra":{}})", {"p1", true, 1920, 1080}},
      {R"({"id":"p1","width":null,"height":4294967295})", {"p1", false, std::nullopt, 4294967295u}},
      {R"(["p1",true,640,480])", {"p1", true, 640, 480}},
  };
  for (const auto& row : rows) {
    auto read = json::from_text<SyncOptions>(row.text);
    ASSERT_TRUE(read) << row.text << ": " << read.error().display();
    EXPECT_EQ(*read, row.options) << row.text;
  }
}

TEST(SyncOptions, RefusesWhatIsNotASyncsOptions) {
  // null is accepted for width but not for overwrite, and 4294967296 is one more than an unsigned
  // 32-bit height can hold.
  const struct {
    std::string text;
    std::string error;
  } rows[] = {
      {R"({"overwrite":true})", "missing field `id`"},      {R"({"id":"p1","id":"p2"})", "duplicate field `id`"},
      {R"({"id":"p1","overwrite":null})", "null"},          {R"({"id":"p1","width":-1})", "-1"},
      {R"({"id":"p1","height":4294967296})", "4294967296"},
  };
  for (const auto& row : rows) {
    auto read = json::from_text<SyncOptions>(row.text);
    ASSERT_FALSE(read) << row.text;
    EXPECT_NE(read.error().message().find(row.error), std::string::npos) << read.error().message();
  }
}

}  // namespace
}  // namespace vantorix::cloud
