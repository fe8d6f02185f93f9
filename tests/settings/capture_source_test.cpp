/*
 * Covers reading capture sources, area selections and bar positions from JSON, and writing area
 * selections back. Two helpers parse the text first: one turns the outcome into a string for
 * comparing messages, the other returns the source for comparing values. The error texts are
 * compared word for word, so a change of wording in the reader fails here. Objects and positional
 * arrays are both accepted as input.
 */
#include "settings/capture_source.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::settings {
namespace {

// Gives "unparsed" for text that is not JSON, so a typing mistake in a test case cannot pass for a
// refusal by the reader.
std::string read(const std::string& text) {
  auto value = json::parse(text);
  if (!value) return "unparsed";
  auto source = read_capture_source(*value);
  return source ? "ok" : source.error().display();
}

// Dereferences the parse result unchecked, so the text must be valid JSON. A refused source is
// reported and replaced by a default one, which lets the test go on.
CaptureSource read_ok(const std::string& text) {
  auto source = read_capture_source(*json::parse(text));
  EXPECT_TRUE(source) << text;
  return source ? *source : CaptureSource{};
}

TEST(CaptureSource, ReadsEachKind) {
  EXPECT_EQ(read_ok(R"({"kind":"display","displayId":2})"), CaptureSource{DisplayTarget{2}});
  // 4294967295 is the largest 32-bit unsigned value; the refusal cases below use the next number
  // up.
  EXPECT_EQ(read_ok(R"({"kind":"window","windowId":4294967295})"), CaptureSource{WindowTarget{4294967295u}});
  // In array form the kind comes first, followed by that kind's fields in order.
  EXPECT_EQ(read_ok(R"(["display", 3])"), CaptureSource{DisplayTarget{3}});

  const AreaSelection area{1, 10.0, 20.0, 300.0, 200.0, std::nullopt, std::nullopt};
  EXPECT_EQ(read_ok(R"({"kind":"area","displayId":1,"x":10,"y":20,"width":300,"height":200})"), CaptureSource{area});
  // A null pixel width reads the same as a missing one, and the unknown "scale" is ignored.
  EXPECT_EQ(read_ok(R"({"kind":"area","displayId":1,"x":10,"y":20,"width":300,"height":200,"pixelWidth":null,"scale":2})"),
            CaptureSource{area});
  AreaSelection exact = area;
  exact.pixel_width = 1280;
  exact.pixel_height = 720;
  EXPECT_EQ(read_ok(R"({"kind":"area","displayId":1,"x":10,"y":20,"width":300,"height":200,"pixelWidth":1280,"pixelHeight":720})"),
            CaptureSource{exact});
}

TEST(CaptureSource, RefusesWithTheReaderMessage) {
  // Lengths in the array messages do not count the kind: ["area", 1, 0, 0, 100] has four values
  // after it. The expected 7 includes the two optional pixel sizes.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"kind":"display"})", "missing field `displayId`"},
      {R"({"displayId":2})", "missing field `kind`"},
      {R"([])", "missing field `kind`"},
      {R"({"kind":"Display","displayId":2})", "unknown variant `Display`, expected one of `display`, `window`, `area`"},
      {R"({"kind":"window","windowId":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"kind":"window","windowId":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"kind":"window","windowId":3.5})", "invalid type: floating point `3.5`, expected u32"},
      {R"({"kind":"area","displayId":1,"x":10,"y":20,"width":300})", "missing field `height`"},
      {R"(["area", 1, 0, 0, 100])", "invalid length 4, expected struct variant CaptureSource::Area with 7 elements"},
      {R"(["window"])", "invalid length 0, expected struct variant CaptureSource::Window with 1 element"},
      {R"("display")", "invalid type: string \"display\", expected internally tagged enum CaptureSource"},
      {R"(null)", "invalid type: null, expected internally tagged enum CaptureSource"},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.text), c.message) << c.text;
}

TEST(AreaSelection, WritesPixelSizesOnlyWhenSet) {
  // Unset pixel sizes are left out rather than written as null, and whole coordinates keep their
  // ".0" while the integer fields do not.
  AreaSelection area{1, 0, 0, 1920, 1080, std::nullopt, std::nullopt};
  EXPECT_EQ(json::to_compact(area), R"({"displayId":1,"x":0.0,"y":0.0,"width":1920.0,"height":1080.0})");
  area.pixel_width = 3840;
  area.pixel_height = 2160;
  EXPECT_EQ(json::to_compact(area),
            R"({"displayId":1,"x":0.0,"y":0.0,"width":1920.0,"height":1080.0,"pixelWidth":3840,"pixelHeight":2160})");
  EXPECT_EQ(json::to_pretty(AreaSelection{2, 1.5, 2, 3, 4, std::nullopt, std::nullopt}),
            "{\n  \"displayId\": 2,\n  \"x\": 1.5,\n  \"y\": 2.0,\n  \"width\": 3.0,\n  \"height\": 4.0\n}");
}

TEST(AreaSelection, ReadsFromValueAndText) {
  // A default Value is JSON null, which reads as success with no area. That is why the result has
  // two layers: an error, or an optional selection.
  auto none = read_area_selection_value(json::Value());
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());

  // Five values are enough, because the two trailing pixel sizes may be missing.
  auto positional = read_area_selection_value(*json::parse("[1, 0, 0, 100, 50]"));
  ASSERT_TRUE(positional);
  EXPECT_EQ(**positional, (AreaSelection{1, 0, 0, 100, 50, std::nullopt, std::nullopt}));

  auto bad = read_area_selection_value(*json::parse(R"("x")"));
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().display(), "invalid type: string \"x\", expected struct AreaSelection");

  // Reading from text adds the place of the fault, here column 9, the closing bracket of a
  // nine-character text. Reading from a parsed value, as above, has no place to report.
  auto short_form = read_area_selection_json("[1, 0, 0]");
  ASSERT_FALSE(short_form);
  EXPECT_EQ(short_form.error().display(), "invalid length 3, expected struct AreaSelection with 7 elements at line 1 column 9");
}

TEST(BarPositions, ReadsAMapOrderedByKey) {
  // A repeated map key is accepted and the last value wins, so "b" ends as {5, 6}. Entries may mix
  // the object and array forms.
  auto positions = read_bar_positions_json(R"({"b":{"x":1,"y":2},"a":[3,4],"b":{"x":5,"y":6}})");
  ASSERT_TRUE(positions) << positions.error().display();
  ASSERT_EQ(positions->size(), 2u);
  EXPECT_EQ(positions->begin()->first, "a");
  EXPECT_EQ(positions->at("a"), (BarPosition{3, 4}));
  EXPECT_EQ(positions->at("b"), (BarPosition{5, 6}));

  auto missing_y = read_bar_positions_json(R"({"main":{"x":1}})");
  ASSERT_FALSE(missing_y);
  // message() is compared here because it holds the fault alone, without the line and column that
  // display() adds for text input.
  EXPECT_EQ(missing_y.error().message(), "missing field `y`");

  auto not_object = read_bar_positions_json("[]");
  ASSERT_FALSE(not_object);
  EXPECT_EQ(not_object.error().message(), "invalid type: sequence, expected a map");
}

}  // namespace
}  // namespace vantorix::settings
