/*
 * Turns hand-built steps into capture events with capture_event_of and compares the results, then
 * checks the helpers for target kinds, percentiles and rectangles directly. The event tests use
 * fresh steps from shot_step with parts changed or removed, or a bare StepRecord, so no test
 * depends on another. Screen coordinates go in and screenshot pixels come out, so the expected
 * numbers differ from the step's own.
 */
#include "sop/steps/capture_events.h"

#include "sop/steps/shot_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantorix::sop {
namespace {

using platform::Rect;

// The bounds start at 100,100, so a conversion that forgot to subtract their origin would show.
// They measure 400 by 300 against an image of 800 by 600, a scale of 2.
StepRecord shot_step() {
  StepRecord step;
  step.id = "s-004";
  step.point = platform::Point{150, 120};
  step.app_name = "Editor";
  step.window_title = "Doc";
  step.screenshot = StepShot{"s-004", Rect{100, 100, 400, 300}, 2.004, 250, 7, 800, 600};
  StepTarget target;
  target.role = "AXButton";
  target.role_class = RoleClass::Button;
  target.label = "Save";
  target.frame = Rect{140, 110, 20, 20};
  target.frame_valid = true;
  step.target = target;
  return step;
}

TEST(CaptureEvents, PointsAndRectanglesAreInScreenshotPixels) {
  const CaptureEvent event = capture_event_of(shot_step());
  ASSERT_TRUE(event.target);
  EXPECT_EQ(event.target->role, "button");
  // x is (140 - 100) * 2 = 80, y is (110 - 100) * 2 = 20, and the sides double. A scale of 2.004
  // would give 80.16 for x.
  EXPECT_EQ(event.target->rect, (Rect{80, 20, 40, 40}));
  EXPECT_EQ(event.point, (Point{100, 40}));
  ASSERT_TRUE(event.screenshot);
  EXPECT_EQ(event.screenshot->pixel_ratio, 2.0);
  EXPECT_TRUE(event.screenshot->suggested_redactions.empty());
}

TEST(CaptureEvents, TargetsPartlyOrWhollyOutsideTheScreenshot) {
  StepRecord half = shot_step();
  half.target->frame = Rect{90, 90, 20, 20};
  half.point = platform::Point{50, 700};
  const CaptureEvent clipped = capture_event_of(half);
  // Of the frame's 90 to 110 only 100 to 110 lies in the bounds, and those 10 points become 20
  // pixels.
  EXPECT_EQ(clipped.target->rect, (Rect{0, 0, 20, 20}));
  // Without the limits this would be -100,1200.
  EXPECT_EQ(clipped.point, (Point{0, 600})) << "the point stays inside the image";
  StepRecord outside = shot_step();
  outside.target->frame = Rect{0, 0, 50, 50};
  EXPECT_EQ(capture_event_of(outside).target->rect, std::nullopt);
}

TEST(CaptureEvents, AStepWithoutScreenshotKeepsItsLabelKindAndApp) {
  StepRecord step = shot_step();
  step.screenshot.reset();
  const CaptureEvent event = capture_event_of(step);
  EXPECT_EQ(event.point, std::nullopt);
  EXPECT_EQ(event.screenshot, std::nullopt);
  EXPECT_EQ(event.target, (CaptureTarget{"Save", "button", std::nullopt, "Editor", "Doc", std::nullopt}));
  StepRecord unusable = shot_step();
  // An image of zero width counts as no screenshot.
  unusable.screenshot->width = 0;
  EXPECT_EQ(capture_event_of(unusable).screenshot, std::nullopt);
}

TEST(CaptureEvents, PasswordFieldsGetOneSuggestionNamedAfterTheirImage) {
  StepRecord step = shot_step();
  step.target->secure = true;
  const CaptureEvent event = capture_event_of(step);
  EXPECT_TRUE(event.secure);
  ASSERT_EQ(event.screenshot->suggested_redactions.size(), 1u);
  EXPECT_EQ(event.screenshot->suggested_redactions[0],
            (Suggestion{"s-004-password", Rect{80, 20, 40, 40}, "password", "accessibility"}));
}

TEST(CaptureEvents, KeysAndDragsAndRecognisedLabels) {
  StepRecord key;
  key.type = CaptureEventType::Key;
  key.value = "Esc";
  key.app_name = "Editor";
  const CaptureEvent key_event = capture_event_of(key);
  // A step without a target still yields one when its app is known.
  EXPECT_EQ(key_event.target, (CaptureTarget{.app = "Editor"}));
  EXPECT_EQ(key_event.value, "Esc");
  StepRecord drag = shot_step();
  drag.type = CaptureEventType::Drag;
  drag.value = "x";
  EXPECT_EQ(capture_event_of(drag).value, std::nullopt);
  StepRecord unnamed = shot_step();
  unnamed.target.reset();
  unnamed.recognized_label = "Export";
  // Recognised text supplies the label but not the kind, so the role stays empty.
  EXPECT_EQ(capture_event_of(unnamed).target->label, "Export");
  EXPECT_EQ(capture_event_of(unnamed).target->role, std::nullopt);
  EXPECT_EQ(capture_event_of(StepRecord{}).target, std::nullopt);
}

TEST(CaptureEvents, TargetKinds) {
  struct Row {
    RoleClass role_class;
    std::string role;
    std::optional<std::string> subrole;
    std::string kind;
  };
  // The subrole alone separates the two AXCheckBox rows, and a slider falls back to "other".
  for (const Row& row : std::vector<Row>{{RoleClass::Toggle, "AXCheckBox", std::nullopt, "checkbox"},
                                         {RoleClass::Toggle, "AXCheckBox", "AXSwitch", "switch"},
                                         {RoleClass::TextField, "AXComboBox", std::nullopt, "combobox"},
                                         {RoleClass::Row, "AXCell", std::nullopt, "cell"},
                                         {RoleClass::Text, "AXHeading", std::nullopt, "heading"},
                                         {RoleClass::Other, "AXWindow", std::nullopt, "window"},
                                         {RoleClass::Adjustable, "AXSlider", std::nullopt, "other"}}) {
    StepTarget target;
    target.role_class = row.role_class;
    target.role = row.role;
    target.subrole = row.subrole;
    EXPECT_EQ(target_kind(target), row.kind) << row.role;
  }
}

// The rank is the percentage of the count, rounded up, in sorted order. For 1, 3, 5 the 50th
// percentile has rank 1.5, so 2, which is 3. Input may be unsorted, an empty list gives no value,
// and percentage 0 still takes the first.
TEST(CaptureEvents, NearestRankPercentiles) {
  const std::vector<std::uint64_t> three{5, 1, 3};
  EXPECT_EQ(percentile_nearest_rank(three, 50), 3u);
  EXPECT_EQ(percentile_nearest_rank(three, 95), 5u);
  const std::vector<std::uint64_t> one{7};
  EXPECT_EQ(percentile_nearest_rank(one, 50), 7u);
  EXPECT_EQ(percentile_nearest_rank({}, 50), std::nullopt);
  std::vector<std::uint64_t> twenty;
  for (std::uint64_t i = 1; i <= 20; ++i) twenty.push_back(i);
  EXPECT_EQ(percentile_nearest_rank(twenty, 50), 10u);
  EXPECT_EQ(percentile_nearest_rank(twenty, 95), 19u);
  EXPECT_EQ(percentile_nearest_rank(one, 0), 7u);
}

TEST(CaptureEvents, ShotGeometryRefusesEmptyOrBrokenBounds) {
  EXPECT_EQ(rect_to_shot_pixels(Rect{0, 0, 10, 10}, Rect{0, 0, 0, 10}, 1), std::nullopt);
  EXPECT_EQ(rect_to_shot_pixels(Rect{0, 0, 10, 10}, Rect{0, 0, 10, 10}, 0), std::nullopt);
  // Rectangles that only share an edge do not overlap: one ends at x 10 where the other starts.
  EXPECT_EQ(intersect_rect(Rect{0, 0, 10, 10}, Rect{10, 0, 10, 10}), std::nullopt);
  EXPECT_EQ(rect_to_shot_pixels(Rect{0.123456, 0, 1, 1}, Rect{0, 0, 10, 10}, 1), (Rect{0.12, 0, 1, 1}));
}

}  // namespace
}  // namespace vantorix::sop
