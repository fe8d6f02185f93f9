/*
 * Checks how presses, releases, typed text and keys are turned into a list of steps. Each test
 * makes a StepBuilderState and feeds it events in order with made-up times, so no clock or thread
 * is involved. The order matters, because the state remembers the last press and the open typing
 * run, and a later event may change an earlier step instead of adding one. The results are read
 * straight from the state's steps and typing_run.
 */
#include "sop/steps/step_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantorix::sop {
namespace {

// The frame runs from (100, 100) to (300, 130), so a press at (110, 110) falls inside it.
StepTarget target_of(RoleClass role_class, std::string role, std::optional<std::string> label) {
  StepTarget t;
  t.role_class = role_class;
  t.role = std::move(role);
  t.label = std::move(label);
  t.frame_valid = true;
  t.frame = platform::Rect{100, 100, 200, 30};
  return t;
}

// The count is the press's place in a quick series: 1 for a single press, 2 for the second of a
// double click, 3 for the third.
PressRecord press(std::uint64_t t_ms, double x, double y, std::int64_t count = 1,
                  PressButton button = PressButton::Left) {
  return {t_ms, x, y, count, button};
}

TEST(StepList, StepIdsCarryTheCapturePrefixAndNeverRepeat) {
  StepBuilderState state = new_step_builder("3fa9c0d2-7b1e-4c1d-9a7b-2c3d4e5f6a7b", false);
  // Numbers are padded to three digits but not cut to them: 1 gives 001, 999 stays as it is and
  // the next one grows to 1000. The prefix is the start of the capture's id, or the whole id when
  // it is as short as abc.
  state.next_step_number = 999;
  EXPECT_EQ(push_step(state, {}, true).id, "3fa9c0d2-999");
  EXPECT_EQ(push_step(state, {}, true).id, "3fa9c0d2-1000");
  StepBuilderState fresh = new_step_builder("abc", false);
  EXPECT_EQ(push_step(fresh, {}, true).id, "abc-001");
}

TEST(StepList, PressesBecomeClickKinds) {
  struct Row {
    const char* name;
    std::vector<PressRecord> presses;
    std::optional<StepTarget> target;
    std::vector<CaptureEventType> types;
  };
  StepTarget unchecked = target_of(RoleClass::Toggle, "AXCheckBox", "Bold");
  // The state is the one read at the press, before it takes effect, so pressing an unchecked box
  // is recorded as Check and a checked one as Uncheck. When the state can't be told, the press
  // stays a plain Click.
  unchecked.checked = CheckedState::Unchecked;
  StepTarget checked = unchecked;
  checked.checked = CheckedState::Checked;
  StepTarget unknown = unchecked;
  unknown.checked = CheckedState::Indeterminate;
  StepTarget copy = target_of(RoleClass::MenuItem, "AXMenuItem", "Copy");
  copy.container_label = "Edit";
  copy.container_is_menu_bar = true;
  // A second press joins the first only if its count is 2 and it is near in both time and place:
  // 120 ms and about 2 points apart is a double click, while 20 points or 900 ms apart makes two
  // clicks. A repeat with count 1 after 30 ms and 2 points is taken as the same press and dropped.
  // A third press adds nothing to the double click, and a double press of the right button stays
  // one RightClick.
  const std::vector<Row> rows = {
      {"double", {press(0, 10, 10), press(120, 12, 11, 2)}, std::nullopt, {CaptureEventType::DoubleClick}},
      {"triple",
       {press(0, 10, 10), press(120, 12, 11, 2), press(240, 12, 11, 3)},
       std::nullopt,
       {CaptureEventType::DoubleClick}},
      {"duplicate_event", {press(0, 10, 10), press(30, 12, 10)}, std::nullopt, {CaptureEventType::Click}},
      {"second_too_far",
       {press(0, 10, 10), press(120, 30, 10, 2)},
       std::nullopt,
       {CaptureEventType::Click, CaptureEventType::Click}},
      {"second_too_late",
       {press(0, 10, 10), press(900, 10, 10, 2)},
       std::nullopt,
       {CaptureEventType::Click, CaptureEventType::Click}},
      {"right_double",
       {press(0, 10, 10, 1, PressButton::Right), press(100, 10, 10, 2, PressButton::Right)},
       std::nullopt,
       {CaptureEventType::RightClick}},
      {"check", {press(0, 1, 1)}, unchecked, {CaptureEventType::Check}},
      {"uncheck", {press(0, 1, 1)}, checked, {CaptureEventType::Uncheck}},
      {"unreadable_box", {press(0, 1, 1)}, unknown, {CaptureEventType::Click}},
      {"menu", {press(0, 1, 1)}, copy, {CaptureEventType::Select}},
  };
  for (const Row& row : rows) {
    StepBuilderState state = new_step_builder("p", false);
    // The presses of a row share one state, since each is judged against the one before it.
    for (const PressRecord& p : row.presses) record_click_step(state, p, 5, row.target, {});
    std::vector<CaptureEventType> types;
    for (const StepRecord& step : state.steps) types.push_back(step.type);
    EXPECT_EQ(types, row.types) << row.name;
  }
  StepBuilderState state = new_step_builder("p", false);
  record_click_step(state, press(0, 1, 1), 5, copy, {});
  // A menu choice keeps the item's label as its value and the menu it came from as its container.
  EXPECT_EQ(state.steps[0].value, "Copy");
  EXPECT_EQ(state.steps[0].container, "Edit");
  EXPECT_EQ(state.steps[0].container_role, "menu");
}

TEST(StepList, ReleasesFarFromThePressMakeDrags) {
  // The limit is inclusive: 24 points from the press is still a click and 25 is a drag. mark_drag
  // measures the distance itself, so callers can pass it each release.
  for (const auto& [distance, expected] :
       std::vector<std::pair<double, CaptureEventType>>{{24, CaptureEventType::Click}, {25, CaptureEventType::Drag}}) {
    StepBuilderState state = new_step_builder("p", false);
    record_click_step(state, press(0, 100, 100), 5, std::nullopt, {});
    mark_drag(state, platform::Point{100 + distance, 100});
    EXPECT_EQ(state.steps[0].type, expected) << distance;
  }
}

// One pointer event of a sequence: a press (on our own window when `is_own`) or a release.
struct PointerStep {
  bool is_press;
  PressRecord press;
  // Such a press adds no step, but the builder must still be told of it, so that the release after
  // it is not matched with an older press.
  bool is_own = false;
};

PointerStep down(std::uint64_t t_ms, double x, double y, std::int64_t count = 1) {
  return {true, press(t_ms, x, y, count)};
}
PointerStep own_down(std::uint64_t t_ms, double x, double y) { return {true, press(t_ms, x, y), true}; }
// Only the position of a release is used; the time of 0 is a filler that no call reads.
PointerStep up(double x, double y) { return {false, press(0, x, y)}; }

TEST(StepList, PressAndReleaseSequencesBecomeClicksDoubleClicksAndDrags) {
  using T = CaptureEventType;
  struct Row {
    const char* what;
    std::vector<PointerStep> events;
    std::vector<T> steps;
  };
  // In the row with a press on our own window, the release at (600, 500) lies about 640 points
  // from the recorded click at (100, 100). If the ignored press did not replace that click as the
  // one to measure from, the click would turn into a drag. In the last row the press with count 2
  // arrives as an ordinary one, yet it continues the ignored press and must add no step either.
  const Row rows[] = {
      {"a release on the press", {down(0, 100, 100), up(100, 100)}, {T::Click}},
      {"a release within 4 px", {down(0, 100, 100), up(103, 102)}, {T::Click}},
      {"a release far away", {down(0, 100, 100), up(160, 130)}, {T::Drag}},
      {"a double click", {down(0, 100, 100), up(100, 100), down(120, 101, 100, 2), up(101, 100)}, {T::DoubleClick}},
      {"two clicks apart", {down(0, 100, 100), up(101, 100), down(2000, 400, 300), up(402, 301)}, {T::Click, T::Click}},
      {"a click, then a press on our own window released far from the click",
       {down(0, 100, 100), up(100, 100), own_down(900, 600, 500), up(600, 500)},
       {T::Click}},
      {"a click, then a double click on our own window",
       {down(0, 100, 100), up(100, 100), own_down(900, 600, 500), up(600, 500), down(1000, 600, 500, 2),
        up(600, 500)},
       {T::Click}},
  };
  for (const auto& row : rows) {
    StepBuilderState state = new_step_builder("p", false);
    for (const PointerStep& event : row.events) {
      if (!event.is_press) {
        // Each release is passed on, also those right on the press; the builder decides whether it
        // was a drag.
        mark_drag(state, platform::Point{event.press.x, event.press.y});
      } else if (event.is_own) {
        ignore_press(state, event.press);
      } else {
        record_click_step(state, event.press, event.press.t_ms, std::nullopt, {});
      }
    }
    std::vector<T> types;
    for (const StepRecord& step : state.steps) types.push_back(step.type);
    EXPECT_EQ(types, row.steps) << row.what;
  }
}

TEST(StepList, ClickIntoAFieldThenTypingAndReturnIsOneCountedStep) {
  StepBuilderState state = new_step_builder("p", true);
  const StepTarget field = target_of(RoleClass::TextField, "AXTextField", "Name");
  record_click_step(state, press(0, 110, 110), 5, field, {"Editor", "Doc"});
  // Typing into the field that was just clicked is merged with that click, so it gets a step of
  // its own in the list but does not raise the count.
  EXPECT_EQ(start_typing_step(state, 10, 15, field, {"Editor", std::nullopt}, "h").change, StepChange::NewMerged);
  append_typed_text(state, "ello");
  record_key_step(state, 20, 25, "Enter", {"Editor", std::nullopt}, false);
  // The list keeps the click, the typing and the Return as three steps, while counted_steps sees
  // the group as one.
  ASSERT_EQ(state.steps.size(), 3u);
  EXPECT_EQ(counted_steps(state), 1u);
  EXPECT_EQ(state.steps[1].value, "hello");
  EXPECT_EQ(state.steps[1].window_title, "Doc") << "the window title carries over within the app";
  EXPECT_EQ(state.steps[2].value, "Enter");
  EXPECT_FALSE(state.typing_run) << "the Return ends the typing";
}

TEST(StepList, TypedTextIsShownOnlyWhenAskedForAndTheFieldIsKnown) {
  const StepTarget field = target_of(RoleClass::TextField, "AXTextField", "Name");
  struct Row {
    bool show;
    std::optional<StepTarget> target;
    std::optional<std::string> value;
  };
  // The value is filled only if showing is on and a target is known. The first row gives abd: a, b
  // and c are typed, c is erased and d is added.
  for (const Row& row :
       std::vector<Row>{{true, field, "abd"}, {false, field, std::nullopt}, {true, std::nullopt, std::nullopt}}) {
    StepBuilderState state = new_step_builder("p", row.show);
    // No click came before, so here the typing is counted as a step itself.
    EXPECT_EQ(start_typing_step(state, 0, 0, row.target, {}, "a").change, StepChange::NewCounted);
    append_typed_text(state, "b");
    append_typed_text(state, "c");
    erase_typed_character(state);
    append_typed_text(state, "d");
    ASSERT_EQ(state.steps.size(), 1u);
    EXPECT_EQ(state.steps[0].value, row.value);
    // The run keeps the text in all three cases, also where the step shows none, because erasing
    // needs it.
    EXPECT_EQ(state.typing_run->text, "abd");
  }
}

TEST(StepList, TypingIntoAPasswordFieldRecordsNothing) {
  StepBuilderState state = new_step_builder("p", true);
  StepTarget password = target_of(RoleClass::TextField, "AXSecureTextField", "Password");
  password.secure = true;
  // The secure flag stops the run from being opened, so there is no step and no text held in the
  // state.
  EXPECT_EQ(start_typing_step(state, 0, 0, password, {}, "s").change, StepChange::Unchanged);
  EXPECT_TRUE(state.steps.empty());
  EXPECT_FALSE(state.typing_run);
  // Without an open run there is nothing to append to, so the rest of the password is dropped as
  // well.
  EXPECT_EQ(append_typed_text(state, "ecret").change, StepChange::Unchanged);
}

TEST(StepList, ErasingRemovesWholeCharacters) {
  StepBuilderState state = new_step_builder("p", true);
  // The last letter takes two bytes in UTF-8. Erasing must remove both, as half of it would leave
  // invalid text.
  start_typing_step(state, 0, 0, target_of(RoleClass::TextField, "AXTextField", "N"), {}, "a\xC3\xA9");
  erase_typed_character(state);
  EXPECT_EQ(state.steps[0].value, "a");
  erase_typed_character(state);
  // One erase more than there are characters: it has to be harmless on empty text. The value then
  // goes back to nullopt instead of staying as an empty string.
  erase_typed_character(state);
  EXPECT_EQ(state.steps[0].value, std::nullopt);
  EXPECT_TRUE(state.typing_run) << "the run stays open when its text is empty";
}

}  // namespace
}  // namespace vantorix::sop
