/*
 * Pins the preferences file format and the rule for remembering a capture area. The fixture writes
 * text into a temporary file and loads it again, so the tests cover exact output, accepted shorter
 * forms and refused input. A load yields either complete preferences or nothing, with no partial
 * result. The area test needs no file and works directly on a CapturePrefs value.
 */
#include "settings/capture_prefs.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace vantorix::settings {
namespace {

using test_support::read_file_text;
using test_support::TemporaryFolder;
using test_support::write_file_text;

// Fills each field, and gives one area pixel sizes but not the other, so that both written forms
// appear in the expected text.
CapturePrefs populated() {
  CapturePrefs prefs;
  prefs.storage = {{"vantorix-self-timer", "5"}, {"vantorix-last-view", "{\"mode\":\"screen\"}"}};
  prefs.areas = {{"2", AreaSelection{2, 0, 0, 100, 50, std::nullopt, std::nullopt}},
                 {"10", AreaSelection{10, 1.5, 2, 640, 480, 1280, 960}}};
  prefs.last_area_display = 10;
  prefs.text_area = AreaSelection{2, 5, 6, 70, 80, std::nullopt, std::nullopt};
  prefs.bar_positions = {{"1", BarPosition{100, 200}}};
  return prefs;
}

// Map keys are ordered as strings, which puts "10" before "2". Coordinates keep a decimal even
// when whole, so 2 becomes 2.0, and unset pixel sizes leave no key behind.
constexpr const char* kPopulatedFile = R"({
  "storage": {
    "vantorix-last-view": "{\"mode\":\"screen\"}",
    "vantorix-self-timer": "5"
  },
  "areas": {
    "10": {
      "displayId": 10,
      "x": 1.5,
      "y": 2.0,
      "width": 640.0,
      "height": 480.0,
      "pixelWidth": 1280,
      "pixelHeight": 960
    },
    "2": {
      "displayId": 2,
      "x": 0.0,
      "y": 0.0,
      "width": 100.0,
      "height": 50.0
    }
  },
  "lastAreaDisplay": 10,
  "textArea": {
    "displayId": 2,
    "x": 5.0,
    "y": 6.0,
    "width": 70.0,
    "height": 80.0
  },
  "barPositions": {
    "1": {
      "x": 100.0,
      "y": 200.0
    }
  }
})";

class CapturePrefsFile : public ::testing::Test {
 protected:
  // Replaces the file's content on each call, so one test can load many texts in turn.
  std::optional<CapturePrefs> load(const std::string& text) {
    write_file_text(file_, text);
    return load_capture_prefs(file_);
  }

  TemporaryFolder folder_;
  std::filesystem::path file_ = folder_.path() / kCapturePrefsFileName;
};

TEST_F(CapturePrefsFile, IsWrittenPrettyWithEveryKeyAndReadBack) {
  ASSERT_TRUE(write_capture_areas(file_, populated()));
  EXPECT_EQ(read_file_text(file_), kPopulatedFile);
  EXPECT_EQ(load_capture_prefs(file_), populated());

  // Empty preferences still write all five keys: maps as {} and unset values as null.
  ASSERT_TRUE(write_capture_areas(file_, CapturePrefs{}));
  EXPECT_EQ(read_file_text(file_),
            "{\n  \"storage\": {},\n  \"areas\": {},\n  \"lastAreaDisplay\": null,\n  \"textArea\": null,\n"
            "  \"barPositions\": {}\n}");
}

TEST_F(CapturePrefsFile, ReadsPartialObjectsAndThePositionalForm) {
  auto only_areas = load(R"({"areas":{}})");
  ASSERT_TRUE(only_areas);
  EXPECT_EQ(*only_areas, CapturePrefs{});

  // In the array form the position decides the field: storage, areas, last display, text area, bar
  // positions. The 7 is third and so becomes last_area_display.
  auto positional = load(R"([{"vantorix-a":"1"},{},7,null,{"k":[1,2]}])");
  ASSERT_TRUE(positional);
  EXPECT_EQ(positional->storage.at("vantorix-a"), "1");
  EXPECT_EQ(positional->last_area_display, 7u);
  EXPECT_EQ(positional->bar_positions.at("k"), (BarPosition{1, 2}));

  // An unknown key such as "future" is skipped, and a storage key without the usual prefix is
  // kept.
  auto unknown = load(R"({"storage":{"theme":"dark"},"future":true})");
  ASSERT_TRUE(unknown) << "limits are not applied to a loaded file";
  EXPECT_EQ(unknown->storage.at("theme"), "dark");
}

TEST_F(CapturePrefsFile, AnyFaultDiscardsTheWholeFile) {
  EXPECT_EQ(load_capture_prefs(file_), std::nullopt) << "missing";
  // One fault each: a repeated field, a number where a string belongs, an area without height, a
  // position without y, a negative display, trailing text, an empty file, and a sixth array
  // element where five fit.
  for (const char* text : {R"({"storage":{},"storage":{"vantorix-a":"1"}})", R"({"storage":{"vantorix-a":1}})",
                           R"({"areas":{"1":{"displayId":1,"x":0,"y":0,"width":5}}})",
                           R"({"barPositions":{"1":{"x":1}}})", R"({"lastAreaDisplay":-1})", R"({} x)", "", "[{}, {}, 1, null, {}, 5]"}) {
    EXPECT_EQ(load(text), std::nullopt) << text;
    EXPECT_EQ(read_file_text(file_), text) << "a loader never writes";
  }
}

TEST(RememberDisplayArea, OnlyAreasOfAtLeastSixteenPointsAreKept) {
  CapturePrefs prefs;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One side below 16 is enough for refusal, even when the other is 300. NaN must be refused too,
  // although a plain "less than 16" test would be false for it.
  for (const AreaSelection& small : {AreaSelection{1, 0, 0, 15.9, 300, std::nullopt, std::nullopt},
                                     AreaSelection{1, 0, 0, 300, 15.99, std::nullopt, std::nullopt},
                                     AreaSelection{1, 0, 0, nan, 300, std::nullopt, std::nullopt}}) {
    remember_display_area(prefs, small);
    EXPECT_EQ(prefs, CapturePrefs{});
  }

  // Exactly 16 by 16 is the smallest area that is kept.
  const AreaSelection first{2, 4, 4, 16, 16, std::nullopt, std::nullopt};
  remember_display_area(prefs, first);
  EXPECT_EQ(prefs.last_area_display, 2u);
  EXPECT_EQ(prefs.areas.at("2"), first);

  const AreaSelection other{7, 0, 0, 200, 100, 400, 200};
  const AreaSelection replacement{2, 8, 8, 500, 400, std::nullopt, std::nullopt};
  remember_display_area(prefs, other);
  // Storing display 2 again replaces its entry, leaves display 7 alone and makes 2 the last
  // display once more.
  remember_display_area(prefs, replacement);
  EXPECT_EQ(prefs.last_area_display, 2u);
  EXPECT_EQ(prefs.areas, (DisplayAreas{{"2", replacement}, {"7", other}}));
}

}  // namespace
}  // namespace vantorix::settings
