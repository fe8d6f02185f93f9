#include "recording/pickers/picker_address.h"

#include "recording/pickers/initial_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vantorix::recording {
namespace {

platform::DisplayLayout two_displays() {
  return {{{1, {0, 0, 1512, 982}, 2.0, true}, {2, {1512, -100, 1920, 1080}, 1.0, false}}, 1};
}

settings::AreaSelection area_of(std::uint32_t display_id, double x, double y, double width, double height) {
  settings::AreaSelection area;
  area.display_id = display_id;
  area.x = x;
  area.y = y;
  area.width = width;
  area.height = height;
  return area;
}

std::vector<std::string> fragments(const std::vector<PickerAddress>& addresses) {
  std::vector<std::string> out;
  for (const auto& address : addresses) out.push_back(address.label + " " + address.fragment);
  return out;
}

TEST(PickerAddress, EveryDisplayGetsTheSameDisplaysValueAndItsOwnId) {
  const std::vector<std::uint32_t> active = {1, 2};
  const auto displays = picker_displays(two_displays(), active);
  const InitialArea remembered{area_of(2, 100, 300, 800, 450), true};
  EXPECT_EQ(
      fragments(picker_addresses(displays, remembered, "screenshot")),
      (std::vector<std::string>{"area-picker-1 area-picker?display=1&displays=1,0,0,1512,982,2;2,1512,-100,1920,1080,1"
                                "&gx=1612&gy=200&gw=800&gh=450&purpose=screenshot&restored=1",
                                "area-picker-2 area-picker?display=2&displays=1,0,0,1512,982,2;2,1512,-100,1920,1080,1"
                                "&gx=1612&gy=200&gw=800&gh=450&purpose=screenshot&restored=1"}));
}

TEST(PickerAddress, PurposesAndAreasAppearOnlyAsTheyMayPass) {
  const std::vector<std::uint32_t> active = {1};
  const auto displays = picker_displays(two_displays(), active);
  const InitialArea given{area_of(1, 10.5, 20, 300, 200), false};
  const InitialArea elsewhere{area_of(2, 0, 0, 300, 200), true};
  struct Case {
    std::optional<InitialArea> initial;
    std::optional<std::string_view> purpose;
    std::string query;
  };
  const std::string base = "area-picker?display=1&displays=1,0,0,1512,982,2";
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, base},
      {std::nullopt, "record", base},
      {std::nullopt, "gif", base},
      {std::nullopt, "Text", base},
      {std::nullopt, "text", base + "&purpose=text"},
      {std::nullopt, "scrolling", base + "&purpose=scrolling"},
      {given, "record", base + "&gx=10.5&gy=20&gw=300&gh=200"},
      // The remembered area of a display that got no window is dropped, and with it `restored`.
      {elsewhere, "screenshot", base + "&purpose=screenshot"},
  };
  for (const Case& c : cases) {
    const auto addresses = picker_addresses(displays, c.initial, c.purpose);
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0].fragment, c.query) << c.purpose.value_or("(none)");
  }
}

TEST(PickerAddress, DisplaysWithoutAnAreaOrInactiveGetNoWindow) {
  platform::DisplayLayout layout = two_displays();
  layout.displays.push_back({3, {0, 982, 0, 600}, 1.0, false});
  layout.displays.push_back({4, {0, 982, 800, 0}, 1.0, false});
  const std::vector<std::uint32_t> active = {2, 3, 4, 9};
  const auto displays = picker_displays(layout, active);
  ASSERT_EQ(displays.size(), 1u);
  EXPECT_EQ(displays[0].id, 2u);
}

TEST(PickerAddress, NumbersAreShortestPlainDecimals) {
  const std::vector<std::pair<double, std::string>> cases = {
      {1512, "1512"},
      {-1440, "-1440"},
      {982.5, "982.5"},
      {2, "2"},
      {0.1, "0.1"},
      {-0.0, "0"},
      {1e21, "1000000000000000000000"},
      {1.25e-7, "0.000000125"},
      {1.0 / 3, "0.3333333333333333"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(query_number(value), text) << value;
}

TEST(PickerAddress, BackingScaleIsNeverBelowOne) {
  platform::DisplayLayout layout{{{1, {0, 0, 1512, 982}, 2.0, true},
                                  {2, {0, 0, 10, 10}, 0.5, false},
                                  {3, {0, 0, 10, 10}, std::numeric_limits<double>::quiet_NaN(), false}},
                                 1};
  EXPECT_EQ(display_backing_scale(layout, 1), 2.0);
  EXPECT_EQ(display_backing_scale(layout, 2), 1.0);
  EXPECT_EQ(display_backing_scale(layout, 3), 1.0);
  EXPECT_EQ(display_backing_scale(layout, 77), 1.0);
}

TEST(InitialArea, TheGivenAreaWinsThenTheRememberedOnesOfActiveDisplays) {
  settings::CapturePrefs prefs;
  const settings::AreaSelection on_one = area_of(1, 1, 1, 100, 100);
  const settings::AreaSelection on_two = area_of(2, 2, 2, 200, 200);
  const settings::AreaSelection text = area_of(2, 3, 3, 50, 20);
  prefs.areas = {{"1", on_one}, {"2", on_two}};
  prefs.last_area_display = 2;
  prefs.text_area = text;
  const std::vector<std::uint32_t> both = {1, 2};
  const std::vector<std::uint32_t> only_one = {1};
  struct Case {
    std::string name;
    InitialAreaSources sources;
    std::optional<settings::AreaSelection> area;
    bool is_from_memory;
  };
  const std::vector<Case> cases = {
      {"given, also when remembered", {on_two, "record", true, &prefs, both, 1}, on_two, false},
      {"not asked to remember", {std::nullopt, "record", false, &prefs, both, 1}, std::nullopt, false},
      {"display under the pointer", {std::nullopt, "record", true, &prefs, both, 1}, on_one, true},
      {"pointer nowhere: last display", {std::nullopt, "screenshot", true, &prefs, both, std::nullopt}, on_two, true},
      {"last display gone", {std::nullopt, "record", true, &prefs, only_one, std::nullopt}, std::nullopt, false},
      {"text area", {std::nullopt, "text", true, &prefs, both, 1}, text, true},
      {"text area's display gone", {std::nullopt, "text", true, &prefs, only_one, 1}, std::nullopt, false},
      {"no store", {std::nullopt, "record", true, nullptr, both, 1}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const auto initial = choose_initial_area(c.sources);
    ASSERT_EQ(initial.has_value(), c.area.has_value()) << c.name;
    if (!initial) continue;
    EXPECT_EQ(initial->area, *c.area) << c.name;
    EXPECT_EQ(initial->is_from_memory, c.is_from_memory) << c.name;
  }
}

}  // namespace
}  // namespace vantorix::recording
