/*
 * Pins the JSON form of the records behind the capture stack: captures, stack settings, share
 * sidecars, screenshot entries, text recognition results and the stack's change payload. Expected
 * strings are compared exactly, so key order, number format and the choice between null and a
 * missing key all count as part of the format. The reading tests show which fields may be absent
 * and how a loader reacts to a bad file. Loaders of stored files answer a fault with an empty
 * result, while the direct readers return an error.
 */
#include "settings/capture.h"
#include "settings/capture_stack_changed.h"
#include "settings/screenshot_entry.h"
#include "settings/share_record.h"
#include "settings/stack_settings.h"
#include "settings/text_recognition_result.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace vantorix::settings {
namespace {

using test_support::read_file_text;
using test_support::TemporaryFolder;
using test_support::write_file_text;

// Counts top-level members only. The parse result is dereferenced unchecked, so the argument must
// be valid JSON.
std::size_t member_count(const std::string& compact) { return json::parse(compact)->size(); }

TEST(Capture, DefaultedAndOptionalFieldsRead) {
  // Width, height, the making-GIF flag and the project id may be missing, whereas leaving out the
  // title, as below, is an error.
  auto capture = json::from_text<Capture>(R"({"id":"a","kind":"gif","path":"/p.gif","title":"T","createdAt":3})");
  ASSERT_TRUE(capture) << capture.error().display();
  EXPECT_EQ(capture->width, 0u);
  EXPECT_EQ(capture->height, 0u);
  EXPECT_FALSE(capture->making_gif);
  EXPECT_EQ(capture->project_id, std::nullopt);

  auto untitled = json::from_text<Capture>(R"({"id":"a","kind":"gif","path":"/p.gif","createdAt":3})");
  ASSERT_FALSE(untitled);
  EXPECT_EQ(untitled.error().message(), "missing field `title`");

  // Kind names are matched with their case, so "Studio" is not "studio".
  auto studio = json::from_text<Capture>(R"({"id":"a","kind":"Studio","path":"/p","title":"T","createdAt":3})");
  ASSERT_FALSE(studio);
  EXPECT_EQ(studio.error().message(),
            "unknown variant `Studio`, expected one of `screenshot`, `video`, `gif`, `studio`");
}

TEST(Capture, ShareUrlIsLeftOutUntilThereIsOne) {
  // The initialisers follow the declaration order of the fields; the last one is the share URL.
  Capture capture{"a",          CaptureKind::Studio, "/p", std::nullopt, "T",   1,           2,
                  std::nullopt, std::nullopt,        3,    std::nullopt, false, std::nullopt};
  const std::string without = json::to_compact(capture);
  // Four other optional fields are empty here and are still written. Only the share URL drops out,
  // so 12 of 13 members remain, and setting it brings back the thirteenth.
  EXPECT_EQ(member_count(without), 12u);
  EXPECT_TRUE(without.ends_with(R"("makingGif":false})")) << without;
  capture.share_url = "https://s.example/a";
  EXPECT_EQ(member_count(json::to_compact(capture)), 13u);
}

TEST(Capture, OneBadEntryEmptiesTheRecentList) {
  TemporaryFolder folder;
  // The first entry is complete and the second lacks its title. The good one is lost as well,
  // because the list is read as a whole.
  write_file_text(
      folder.path() / kRecentCapturesFileName,
      R"([{"id":"a","kind":"video","path":"/a","title":"A","createdAt":1},{"id":"b","kind":"video","path":"/b","createdAt":2}])");
  EXPECT_TRUE(load_recent_captures(folder.path()).empty());
}

TEST(StackSettings, AnUnlistedCornerNamesBothCorners) {
  // With only two allowed names the message joins them with "or", unlike the "one of" list used
  // for longer enums.
  auto corner = json::from_value<StackSettings>(*json::parse(R"({"corner":"top-right"})"));
  ASSERT_FALSE(corner);
  EXPECT_EQ(corner.error().display(), "unknown variant `top-right`, expected `bottom-right` or `bottom-left`");
}

TEST(ShareRecord, AnIncompleteSidecarMeansNoShareLink) {
  TemporaryFolder folder;
  const auto sidecar = folder.path() / "Shot.share.json";
  // No sidecar and a sidecar without uploadedAt give the same answer, so callers cannot tell the
  // two apart.
  EXPECT_EQ(read_share_record(sidecar), std::nullopt);
  write_file_text(sidecar, R"({"shareUrl":"https://s.example/x"})");
  EXPECT_EQ(read_share_record(sidecar), std::nullopt);

  ASSERT_TRUE(write_share_record(sidecar, ShareRecord{"https://s.example/x", 42}));
  EXPECT_EQ(read_file_text(sidecar), R"({"shareUrl":"https://s.example/x","uploadedAt":42})");
  EXPECT_EQ(read_share_record(sidecar), (ShareRecord{"https://s.example/x", 42}));
}

TEST(ScreenshotEntry, IsWrittenCompactWithANullShareUrl) {
  // Unlike Capture, this record always writes shareUrl, as null when there is none.
  const ScreenshotEntry entry{"/s/Shot.png", "Shot.png", "Shot", 10, 20, 300, 4, true, std::nullopt};
  EXPECT_EQ(json::to_compact(entry),
            R"({"path":"/s/Shot.png","fileName":"Shot.png","title":"Shot","width":10,"height":20,"sizeBytes":300,)"
            R"("createdAt":4,"edited":true,"shareUrl":null})");
}

TEST(TextRecognitionResult, ConfidenceIsAShortFloatOrNull) {
  // 0.9f has to print as 0.9; widened to double first, it would show digits such as
  // 0.8999999761581421. JSON has no NaN, so that confidence becomes null.
  const TextRecognitionResult result{"Hello",
                                     {TextLine{"Hello", 0.9f, TextBox{1, 2, 3.5, 4}},
                                      TextLine{"?", std::numeric_limits<float>::quiet_NaN(), TextBox{}}},
                                     {Barcode{"https://x.example", "QR", TextBox{0, 0, 10, 10}}},
                                     640,
                                     std::nullopt};
  EXPECT_EQ(
      json::to_compact(result),
      R"({"text":"Hello","lines":[{"text":"Hello","confidence":0.9,"box":{"x":1.0,"y":2.0,"width":3.5,"height":4.0}},)"
      R"({"text":"?","confidence":null,"box":{"x":0.0,"y":0.0,"width":0.0,"height":0.0}}],)"
      R"("barcodes":[{"payload":"https://x.example","symbology":"QR","box":{"x":0.0,"y":0.0,"width":10.0,"height":10.0}}],)"
      R"("width":640,"height":null})");
  // Here too the empty members stay in the output as null.
  EXPECT_EQ(json::to_compact(TextCaptureResult{std::nullopt, "text", std::nullopt}),
            R"({"result":null,"copied":"text","error":null})");
}

TEST(CaptureStackChanged, PayloadKeepsItsKeyOrder) {
  const Capture capture{"a",
                        CaptureKind::Screenshot,
                        "/a.png",
                        std::nullopt,
                        "A",
                        1,
                        1,
                        std::nullopt,
                        std::nullopt,
                        2,
                        std::nullopt,
                        false,
                        std::nullopt};
  const CaptureStackChanged payload{{StackCard{capture, true}}, StackSettings{StackCorner::BottomLeft, 5}, false};
  // The capture part is produced by the same serializer, so this check covers the order of the
  // keys around it and not those inside the capture.
  EXPECT_EQ(json::to_compact(payload),
            R"({"cards":[{"capture":)" + json::to_compact(capture) +
                R"(,"pinned":true}],"settings":{"corner":"bottom-left","autoDismissSeconds":5},"collapsed":false})");
}

}  // namespace
}  // namespace vantorix::settings
