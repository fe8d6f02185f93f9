/*
 * Checks the capture file's format from both sides: what the writer produces as text, what the
 * reader accepts or refuses, and how the two behave on disk. Whole records go through
 * capture_file_text and parse_sop_capture and must come back equal, while a table of small JSON
 * texts, built mostly around a shared head, pins the reader's rules and error messages. The disk
 * tests use write_sop_capture and read_sop_capture in a temporary folder of their own. full_file
 * supplies the populated record that the round trips and disk tests start from.
 */
#include "sop/file/capture_file.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;
using test_support::read_file_text;
using test_support::TemporaryFolder;
using test_support::write_file_text;

// The five keys given here are enough for a file to read. The braces are left out so that
// file_with can append further members.
constexpr std::string_view kHead =
    R"("format":"vantorix.sop-capture","version":1,"id":"d","createdAt":1,"updatedAt":2)";

// Takes members without a leading comma and adds the comma itself. An empty rest adds none, since
// JSON refuses a comma before the closing brace.
std::string file_with(std::string_view rest) {
  std::string text = "{" + std::string(kHead);
  if (!rest.empty()) text += "," + std::string(rest);
  return text + "}";
}

// The empty draft of an agent, byte for byte: every key written, empty lists and objects on
// their key's line, absent percentiles as null, no line break at the end.
constexpr std::string_view kEmptyDraft = R"({
  "format": "vantorix.sop-capture",
  "version": 1,
  "id": "0b8f3a2e-4c1d-4e6f-9a7b-2c3d4e5f6a7b",
  "createdAt": 1700000000000,
  "updatedAt": 1700000000000,
  "status": "done",
  "events": [],
  "ocr": {},
  "capture": {
    "appVersion": "0.1.1",
    "durationMs": 0,
    "displays": [],
    "accessibility": false,
    "typing": false,
    "typedText": false,
    "suggestBlur": false,
    "latency": {
      "samples": 0,
      "accessibilityP50": null,
      "accessibilityP95": null,
      "frameP50": null,
      "frameP95": null,
      "savedP50": null,
      "savedP95": null,
      "frameAgeP50": null,
      "frameAgeP95": null,
      "ocrP50": null,
      "ocrP95": null
    }
  }
})";

// Writing and reading are each compared with the fixed text, so a mistake made the same way in
// both, such as a misspelt key, cannot cancel out as it could in a plain round trip. Status is not
// set here, which also pins done as the record's default.
TEST(SopCaptureFile, EmptyAgentDraftIsWrittenByteForByteAndReadsBackEqual) {
  SopCaptureFile file;
  file.id = "0b8f3a2e-4c1d-4e6f-9a7b-2c3d4e5f6a7b";
  file.created_at = file.updated_at = 1700000000000;
  file.capture.app_version = "0.1.1";
  EXPECT_EQ(capture_file_text(file), kEmptyDraft);
  auto read = parse_sop_capture(kEmptyDraft);
  ASSERT_TRUE(read) << read.error().display();
  EXPECT_EQ(*read, file);
}

// The three events cover three shapes of target: one filled in, one with only app and window, and
// none at all. The record must stay equal after a write and a read, so its floats are finite;
// tests that need other values change their own copy.
SopCaptureFile full_file() {
  SopCaptureFile file;
  file.id = "d";
  file.status = CaptureStatus::Capturing;
  CaptureEvent click;
  click.t_ms = 10;
  click.at = 20;
  click.type = CaptureEventType::Select;
  click.target = CaptureTarget{"Copy", "menuitem", Rect{1, 2, 3, 4}, "Editor", "Doc", std::nullopt};
  click.point = Point{3, 4.25};
  click.value = "Copy";
  click.secure = true;
  click.container = "Edit";
  click.container_role = "menu";
  click.screenshot =
      CaptureShot{"d-001", 100,
                  50,      2,
                  7,       Rect{0, 0, 50, 25},
                  250,     {Suggestion{"d-001-password", Rect{1, 1, 2, 2}, "password", "accessibility"}}};
  CaptureEvent key;
  key.type = CaptureEventType::Key;
  key.target = CaptureTarget{.app = "Editor", .window_title = "Doc"};
  CaptureEvent bare;
  bare.type = CaptureEventType::Drag;
  file.events = {click, key, bare};
  // The blanks around the text must survive, because the word's offsets count them: in "  Save "
  // the word begins at 2 and ends before 6. The keys are inserted out of order on purpose, to test
  // the order in which they are written.
  file.ocr["b"] = {OcrLine{"  Save ", Rect{1, 2, 3, 4}, {OcrWord{2, 6, Rect{1, 2, 3, 4}}}}};
  file.ocr["a"] = {};
  file.ocr["B"] = {};
  file.capture.displays = {CaptureDisplay{1, 0, 0, 1920, 1080, 1}};
  file.capture.latency.samples = 3;
  file.capture.latency.frame_p50 = 12;
  return file;
}

TEST(SopCaptureFile, EveryFieldSurvivesWriteAndRead) {
  const SopCaptureFile file = full_file();
  const std::string text = capture_file_text(file);
  auto read = parse_sop_capture(text);
  ASSERT_TRUE(read) << read.error().display();
  EXPECT_EQ(*read, file);
  // Recognised text is kept in byte order of the asset ids, whatever order it came in.
  EXPECT_LT(text.find("\"B\": []"), text.find("\"a\": []"));
  // Byte order puts capitals first, so B (0x42) comes before a (0x61) and b (0x62). An order that
  // ignored case would put a before B.
  EXPECT_LT(text.find("\"a\": []"), text.find("\"b\": ["));
  // A target of which only the app and window are known keeps the other keys as null, and an
  // integral float is written with its fraction.
  const std::size_t key_target = text.find("\"type\": \"key\"");
  EXPECT_LT(key_target, text.find("\"label\": null", key_target));
  // The search starts at the key event because the click before it names the same app.
  EXPECT_LT(text.find("\"role\": null", key_target), text.find("\"app\": \"Editor\"", key_target));
  EXPECT_NE(text.find("\"pixelRatio\": 2.0"), std::string::npos);
  // The drag event is the one that has no target.
  EXPECT_NE(text.find("\"target\": null"), std::string::npos) << "the key event without target";
  EXPECT_EQ(compact_capture_events({}), "[]");
}

// JSON has no notation for NaN or infinity, so the writer must replace them. Both become 0 in the
// point, and the scale becomes 0 as well. The changed bounds and recognised rectangle are covered
// by the file still reading.
TEST(SopCaptureFile, FloatsThatAreNotFiniteAreWrittenAsNumbersTheReaderTakesBack) {
  SopCaptureFile file = full_file();
  file.events[0].point = Point{std::nan(""), std::numeric_limits<double>::infinity()};
  file.events[0].screenshot->bounds.width = -std::numeric_limits<double>::infinity();
  file.ocr["b"][0].rect.x = std::nan("");
  file.capture.displays[0].scale = std::nan("");
  auto read = parse_sop_capture(capture_file_text(file));
  ASSERT_TRUE(read) << read.error().display();
  EXPECT_EQ(read->events[0].point, (Point{0, 0}));
  EXPECT_EQ(read->capture.displays[0].scale, 0);
  EXPECT_EQ(compact_capture_events(read->events).find("null,\"y\""), std::string::npos);
}

// The error is a fragment looked for inside the whole message, so a case need not repeat details
// such as a position. The name becomes part of the test's name, so it must be unique and use only
// letters, digits and underscores.
struct ReadCase {
  std::string name;
  std::string text;
  std::string error;  // empty: reads
};

class SopCaptureFileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SopCaptureFileRead, FollowsTheFormatsRules) {
  auto read = parse_sop_capture(GetParam().text);
  if (GetParam().error.empty()) {
    EXPECT_TRUE(read) << read.error().display();
  } else {
    // This has to stop the test on failure, since the next line asks for an error that a
    // successful read does not hold.
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().display().find(GetParam().error), std::string::npos) << read.error().display();
  }
}

const std::string kEvent = R"({"tMs":1,"type":"click","at":2})";

// Leaving a key out differs from giving it null: events may be absent but not null, while target
// may be null. Width 4294967296 is 2^32, one more than 32 unsigned bits hold. Arrays may stand for
// objects when values follow field order; the long one stops after events and reads, the short one
// stops before createdAt and fails. Unknown keys are skipped, yet nesting inside them still counts
// towards the recursion limit. Line breaks within the raw strings fall between JSON tokens, where
// they are plain whitespace.
INSTANTIATE_TEST_SUITE_P(
    Cases, SopCaptureFileRead,
    testing::Values(
        ReadCase{"minimal", file_with(""), ""},
        ReadCase{"version_two", R"({"format":"vantorix.sop-capture","version":2,"id":"d","createdAt":1,"updatedAt":2})",
                 ""},
        ReadCase{"format_case", R"({"format":"Vantorix.sop-capture","version":1,"id":"d","createdAt":1,"updatedAt":2})",
                 "Not a Vantorix SOP"},
        ReadCase{"missing_created", R"({"format":"vantorix.sop-capture","version":1,"id":"d","updatedAt":2})",
                 "missing field `createdAt`"},
        ReadCase{"missing_at", file_with(R"("events":[{"tMs":1,"type":"click"}])"), "missing field `at`"},
        ReadCase{"status_case", file_with(R"("status":"Done")"), "expected `capturing` or `done`"},
        ReadCase{"status_one_key", file_with(R"("status":{"capturing":null})"), ""},
        ReadCase{"unknown_type", file_with(R"("events":[{"tMs":1,"type":"hover","at":2}])"),
                 "expected one of `click`, `double_click`, `right_click`, `type`, `key`, `select`, `check`, "
                 "`uncheck`, `drag`"},
        ReadCase{"minimal_event", file_with("\"events\":[" + kEvent + "]"), ""},
        ReadCase{"null_target_and_empty_target", file_with(R"("events":[{"tMs":1,"type":"key","at":2,"target":null},
                 {"tMs":1,"type":"key","at":2,"target":{}}])"),
                 ""},
        ReadCase{"null_secure", file_with(R"("events":[{"tMs":1,"type":"key","at":2,"secure":null}])"), "invalid type"},
        ReadCase{"null_events", file_with(R"("events":null)"), "invalid type"},
        ReadCase{"negative_version",
                 R"({"format":"vantorix.sop-capture","version":-1,"id":"d","createdAt":1,"updatedAt":2})",
                 "invalid value"},
        ReadCase{"wide_width", file_with(R"("events":[{"tMs":1,"type":"key","at":2,"screenshot":{"assetId":"a",
                 "width":4294967296,"height":1,"pixelRatio":1,"displayId":1,"bounds":{"x":0,"y":0,"width":1,"height":1},
                 "frameAgeMs":0}}])"),
                 "invalid value"},
        ReadCase{"fraction_time", file_with(R"("events":[{"tMs":1.5,"type":"key","at":2}])"), "invalid type"},
        ReadCase{"repeated_key", R"({"format":"vantorix.sop-capture","format":"vantorix.sop-capture","version":1,
                 "id":"d","createdAt":1,"updatedAt":2})",
                 "duplicate field `format`"},
        ReadCase{"unknown_nested_keys", file_with(R"("extra":{"a":[1,{"b":[]}]},"events":[{"tMs":1,"type":"key",
                 "at":2,"more":[[{}]]}])"),
                 ""},
        ReadCase{"positional",
                 R"(["vantorix.sop-capture",1,"d",1,2,"done",[[1,"click",null,null,null,false,null,null,null,2]]])",
                 ""},
        ReadCase{"positional_short", R"(["vantorix.sop-capture",1,"d"])", "struct SopCaptureFile with 9 elements"},
        ReadCase{"deep_nesting", file_with("\"extra\":" + std::string(2000, '[') + std::string(2000, ']')),
                 "recursion limit"},
        ReadCase{"trailing_text", file_with("") + " x", "trailing characters"},
        ReadCase{"empty", "", "EOF while parsing"}),
    [](const auto& info) { return info.param.name; });

// The asset ids are map keys, not fields of a record, so a repeat replaces the earlier list
// instead of failing as a repeated format key does.
TEST(SopCaptureFile, RepeatedAssetIdInRecognisedTextKeepsTheLaterList) {
  auto read =
      parse_sop_capture(file_with(R"("ocr":{"a":[],"a":[{"text":"x","rect":{"x":0,"y":0,"width":1,"height":1}}]})"));
  ASSERT_TRUE(read) << read.error().display();
  ASSERT_EQ(read->ocr.at("a").size(), 1u);
  EXPECT_EQ(read->capture, CaptureInfo{}) << "a file without capture reads with every default";
  EXPECT_EQ(read->status, CaptureStatus::Done) << "a file without status reads as done";
}

// Neither sops nor d exists at first, so the write has to create both levels.
TEST(SopCaptureFile, WritingCreatesTheDraftFolderAndReadingTellsAGoneDraft) {
  TemporaryFolder temp;
  const fs::path draft = temp.path() / "sops" / "d";
  EXPECT_EQ(read_sop_capture(draft).error().display(), kSopNoLongerExists);
  SopCaptureFile file = full_file();
  ASSERT_TRUE(write_sop_capture(draft, file));
  auto read = read_sop_capture(draft);
  ASSERT_TRUE(read) << read.error().display();
  EXPECT_EQ(*read, file);
  EXPECT_EQ(std::distance(fs::directory_iterator(draft), fs::directory_iterator()), 1) << "no temporary file left";
  fs::remove(draft / kCaptureFileName);
  // The file had to be removed first to free its name. A folder in its place is reported as a gone
  // draft too, not as a separate read error.
  fs::create_directory(draft / kCaptureFileName);
  EXPECT_EQ(read_sop_capture(draft).error().display(), kSopNoLongerExists);
}

TEST(SopCaptureFile, AFailedWriteKeepsTheEarlierFile) {
  TemporaryFolder temp;
  const fs::path draft = temp.path() / "d";
  ASSERT_TRUE(write_sop_capture(draft, full_file()));
  const std::string before = read_file_text(draft / kCaptureFileName);
  // Without write permission no entry can be created or replaced in the folder, although the
  // existing file itself could still be overwritten in place. The expected failure therefore
  // depends on the writer needing a new entry.
  fs::permissions(draft, fs::perms::owner_read | fs::perms::owner_exec);
  SopCaptureFile changed = full_file();
  // The status differs from the first write, so the text comparison at the end would notice a
  // replaced file.
  changed.status = CaptureStatus::Done;
  auto written = write_sop_capture(draft, changed);
  // Permissions come back before the skip and the checks, which can leave the test early, so that
  // the temporary folder can still be deleted.
  fs::permissions(draft, fs::perms::owner_all);
  if (written) GTEST_SKIP() << "this user writes into read-only folders (root)";
  EXPECT_TRUE(written.error().display().starts_with("File error: "));
  EXPECT_EQ(read_file_text(draft / kCaptureFileName), before);
}

}  // namespace
}  // namespace vantorix::sop
