/*
 * Specifies the conversion of older edit states to the current form, working purely on JSON values
 * with no library or files. is_current_edit_state decides whether a value needs converting,
 * migrate_edit_state answers the converted value or nothing when there is nothing to do, and
 * upgrade_edit_state always answers a value, falling back to its input. Expected results are
 * compared as compact text with sorted keys, so each character of the expected strings counts.
 */
#include "library/edit/edit_state_migration.h"

#include "common/json/json.h"

#include <gtest/gtest.h>

#include <string>

namespace vantorix::library {
namespace {

namespace json = common::json;

// Bad JSON marks the test as failed but lets it run on with a default value, so the offending text
// is reported without dereferencing an empty result.
json::Value parsed(std::string_view text) {
  auto value = json::parse(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : json::Value();
}

// The nine tracks of the default layout, compact with sorted keys, around the given items.
std::string default_tracks(std::string_view text_items, std::string_view object_items, std::string_view click_items,
                           std::string_view key_items) {
  // The first five tracks carry nothing but id and type; the four overlay tracks after them also
  // hold items, a name and the hidden and locked switches.
  std::string tracks = "[";
  for (const char* id : {"video", "screen", "cuts", "zoom", "layout"}) {
    tracks += R"({"id":")" + std::string(id) + R"(","type":"video"},)";
  }
  // The keys are written in sorted order by hand, and the items are pasted in as they are. A
  // caller must therefore pass items that are already compact and sorted, or the comparison fails.
  const auto overlay = [](std::string_view id, std::string_view name, std::string_view items) {
    return R"({"hidden":false,"id":")" + std::string(id) + R"(","items":)" + std::string(items) +
           R"(,"locked":false,"name":")" + std::string(name) + R"(","type":"overlay"})";
  };
  tracks += overlay("text", "Text", text_items) + "," + overlay("objects", "Objects", object_items) + "," +
            overlay("clicks", "Clicks", click_items) + "," + overlay("keys", "Keys", key_items) + "]";
  return tracks;
}

TEST(EditStateMigration, CurrentMeansTheIntegerThreeAndAnArrayOfTracks) {
  // The number's type matters: 3.0 and "3" are not the integer 3. What the tracks contain does
  // not, since an array holding 1 and "x" still counts as current.
  const struct {
    const char* state;
    bool current;
  } cases[] = {
      {R"({"version":3,"tracks":[]})", true},
      {R"({"version":3,"tracks":[1,"x"],"odd":{"a":1}})", true},
      {R"({"version":3})", false},
      {R"({"version":"3","tracks":[]})", false},
      {R"({"version":3.0,"tracks":[]})", false},
      {R"({"version":2,"tracks":[]})", false},
      {R"({"version":3,"tracks":{}})", false},
      {R"({})", false},
      {R"([3])", false},
      {R"(null)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_current_edit_state(parsed(c.state)), c.current) << c.state;
}

TEST(EditStateMigration, OlderFormsBecomeTheDefaultTrackLayout) {
  // In the objects row, "o1" goes because blur is not an accepted kind, "o2" because it has none,
  // "o5" because its kind is a number, and the bare 3 because it is not an object; "o3" and "o4"
  // stay in order with their members intact. Text items differ: "t1" arrives as a shape and has
  // its kind overwritten with "text".
  const struct {
    const char* name;
    // In the clicks row the string "false" leaves clicks enabled, while the boolean false turns
    // keys off. The null click and the unknown "extra" inside interactions vanish, although
    // unknown members at the top level, such as "crop", are kept.
    const char* older;
    // A string rather than a literal, because default_tracks assembles part of it at run time.
    std::string current;
  } cases[] = {
      {"empty object", "{}",
       R"({"interactions":{"clicksEnabled":true,"keysEnabled":true},"tracks":)" +
           default_tracks("[]", "[]", "[]", "[]") + R"(,"version":3})"},
      {"version 3 without tracks", R"({"version":3,"trim":{"startMs":0}})",
       R"({"interactions":{"clicksEnabled":true,"keysEnabled":true},"tracks":)" +
           default_tracks("[]", "[]", "[]", "[]") + R"(,"trim":{"startMs":0},"version":3})"},
      {"text items gain their kind, strings are dropped",
       R"({"version":2,"textOverlays":["loose",{"id":"t1","kind":"shape","text":"Hi"},{"id":"t2"}]})",
       R"({"interactions":{"clicksEnabled":true,"keysEnabled":true},"tracks":)" +
           default_tracks(R"([{"id":"t1","kind":"text","text":"Hi"},{"id":"t2","kind":"text"}])", "[]", "[]", "[]") +
           R"(,"version":3})"},
      {"objects keep their members and only the eight kinds pass",
       R"({"objects":[{"id":"o1","kind":"blur"},{"id":"o2"},{"id":"o3","kind":"arrow","zIndex":4},)"
       R"({"id":"o4","kind":"sticker","sticker":"new"},{"id":"o5","kind":7},3]})",
       R"({"interactions":{"clicksEnabled":true,"keysEnabled":true},"tracks":)" +
           default_tracks("[]",
                          R"([{"id":"o3","kind":"arrow","zIndex":4},{"id":"o4","kind":"sticker","sticker":"new"}])",
                          "[]", "[]") +
           R"(,"version":3})"},
      {"clicks and keys move to their tracks; switches are false only as the boolean false",
       R"({"interactions":{"clicks":[{"id":"c1","x":0.5},null],"keys":[{"id":"k1","label":"A","kind":"x"}],)"
       R"("clicksEnabled":"false","keysEnabled":false,"keyStyle":{"theme":"light"},"extra":1}})",
       R"({"interactions":{"clicksEnabled":true,"keyStyle":{"theme":"light"},"keysEnabled":false},"tracks":)" +
           default_tracks("[]", "[]", R"([{"id":"c1","kind":"click","x":0.5}])",
                          R"([{"id":"k1","kind":"key","label":"A"}])") +
           R"(,"version":3})"},
      {"interactions that are not an object read as none; a key style that is not an object is dropped",
       R"({"interactions":[{"clicks":[{"id":"c"}]}]})",
       R"({"interactions":{"clicksEnabled":true,"keysEnabled":true},"tracks":)" +
           default_tracks("[]", "[]", "[]", "[]") + R"(,"version":3})"},
      {"a timeline is dropped and unknown members survive",
       R"({"version":2,"timeline":{"tracks":[]},"crop":{"top":0.1},"camera":{"x":0.2},"tracks":"old"})",
       R"({"camera":{"x":0.2},"crop":{"top":0.1},"interactions":{"clicksEnabled":true,"keysEnabled":true},"tracks":)" +
           default_tracks("[]", "[]", "[]", "[]") + R"(,"version":3})"},
  };
  for (const auto& c : cases) {
    // An empty result means there was nothing to convert, which is why converting the result again
    // must give nullopt.
    auto migrated = migrate_edit_state(parsed(c.older));
    ASSERT_TRUE(migrated) << c.name;
    EXPECT_EQ(json::to_compact(*migrated), c.current) << c.name;
    EXPECT_TRUE(is_current_edit_state(*migrated)) << c.name;
    EXPECT_EQ(migrate_edit_state(*migrated), std::nullopt) << c.name << ": the conversion is idempotent";
  }
}

TEST(EditStateMigration, CurrentStatesAndNonObjectsAreLeftAsTheyAre) {
  // The first state still has "textOverlays" beside its tracks and keeps them: version and tracks
  // alone decide, and leftovers in a current state are not converted.
  for (const char* text :
       {R"({"version":3,"tracks":[],"textOverlays":[{"id":"t"}]})", "null", "[]", R"("state")", "3"}) {
    const json::Value state = parsed(text);
    EXPECT_EQ(migrate_edit_state(state), std::nullopt) << text;
    EXPECT_EQ(upgrade_edit_state(state), state) << text;
  }
  // The contrast to the loop: an object with an old version and no tracks does get converted by
  // the same function.
  EXPECT_TRUE(is_current_edit_state(upgrade_edit_state(parsed(R"({"version":1})"))));
}

}  // namespace
}  // namespace vantorix::library
