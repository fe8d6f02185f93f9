/*
 * Pins how an upload request from the export page is read and how its fields are cleaned before
 * use. The JSON reader is strict about missing, repeated and fractional fields, while the helpers
 * for video type and title fall back to a usable value and refuse nothing.
 */
#include "cloud/sharing/publishing/export_upload_options.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::cloud {
namespace {

namespace json = common::json;

TEST(ExportUploadOptions, ReadsTheExportPagesRequest) {
  auto options = json::from_text<ExportUploadOptions>(
      R"({"id":"p1","fileName":"demo-9x16.mp4","title":"Demo · Vertical 9:16","aspect":"9:16","durationMs":4200,"mimeType":"video/mp4","extra":1})");
  ASSERT_TRUE(options) << options.error().display();
  // The request has no key for the last field, which then reads as false, and the unknown "extra"
  // is ignored.
  EXPECT_EQ(*options,
            (ExportUploadOptions{"p1", "demo-9x16.mp4", "Demo · Vertical 9:16", "9:16", 4200, "video/mp4", false}));

  // Each error is a fragment looked up in the longer message. The second row shows that a duration
  // must be a whole number.
  const struct {
    std::string text;
    std::string error;
  } refused[] = {
      {R"({"id":"p1","fileName":"a.mp4","title":"t","aspect":"1:1","mimeType":"video/mp4"})",
       "missing field `durationMs`"},
      {R"({"id":"p1","fileName":"a.mp4","title":"t","aspect":"1:1","durationMs":1500.5,"mimeType":"video/mp4"})",
       "1500.5"},
      {R"({"id":"p1","id":"p2","fileName":"a.mp4","title":"t","aspect":"1:1","durationMs":1,"mimeType":"v"})",
       "duplicate field `id`"},
  };
  for (const auto& row : refused) {
    auto read = json::from_text<ExportUploadOptions>(row.text);
    ASSERT_FALSE(read) << row.text;
    EXPECT_NE(read.error().message().find(row.error), std::string::npos) << read.error().message();
  }
}

TEST(ExportUploadOptions, KnowsTheFourShapes) {
  for (const char* aspect : {"16:9", "1:1", "4:5", "9:16"}) EXPECT_TRUE(is_export_aspect(aspect)) << aspect;
  // The text must match exactly: the trailing space in "9:16 " is enough to refuse it.
  for (const char* aspect : {"16:10", "", "9:16 ", "original"}) EXPECT_FALSE(is_export_aspect(aspect)) << aspect;
}

TEST(ExportUploadOptions, SendsOneOfThreeVideoTypes) {
  // Parameters after ";", outer spaces and upper case are dropped first. What is then none of the
  // three types, such as "video/x-matroska" or nothing, is sent as video/mp4.
  const struct {
    const char* given;
    const char* sent;
  } rows[] = {
      {"video/webm;codecs=vp9,opus", "video/webm"},
      {" Video/QuickTime ", "video/quicktime"},
      {"video/mp4; codecs=avc1", "video/mp4"},
      {"video/x-matroska", "video/mp4"},
      {"", "video/mp4"},
  };
  for (const auto& row : rows) EXPECT_EQ(normalize_video_mime_type(row.given), row.sent) << row.given;
}

TEST(ExportUploadOptions, TitlesTheVideoOrFallsBackToTheProject) {
  EXPECT_EQ(export_video_title("  Demo · Wide 16:9  ", "Project"), "Demo · Wide 16:9");
  EXPECT_EQ(export_video_title("   ", "Project"), "Project");
  // A title of 250 characters is cut to its first 200.
  EXPECT_EQ(export_video_title(std::string(250, 'x'), "Project"), std::string(200, 'x'));
}

}  // namespace
}  // namespace vantorix::cloud
