#pragma once

#include "platform/geometry.h"
#include "sop/file/capture_file.h"
#include "sop/steps/step_target.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The steps of a running SOP capture and the rules that turn presses and keystrokes into them:
// a double click is one step, typing is one step that grows, a Return after typing belongs to
// it, and a click into a field followed by typing is one action. Every operation is called with
// the capture's step lock held and does no accessibility or file work.
// Thread rule: the caller holds the lock of the StepBuilderState.
namespace vantorix::sop {

enum class PressButton { Left, Right };
enum class StepButton { None, Left, Right };

// A step's screenshot as the frame grab recorded it.
struct StepShot {
  std::string asset_id;
  platform::Rect bounds{};  // the area the image shows, global points
  double pixel_ratio = 1;   // image pixels per point
  std::uint64_t frame_age_ms = 0;
  std::uint32_t display_id = 0;
  std::uint32_t width = 0;  // pixels
  std::uint32_t height = 0;

  friend bool operator==(const StepShot&, const StepShot&) = default;
};

struct StepRecord {
  std::optional<platform::Point> point{};  // global points; none for keystrokes
  std::optional<StepTarget> target{};
  std::string id;  // also the asset id of its screenshot
  std::optional<std::string> recognized_label{};
  std::optional<std::string> app_name{};
  std::optional<std::string> window_title{};
  std::optional<std::string> value{};
  std::optional<std::string> container{};
  std::optional<StepShot> screenshot{};
  std::uint64_t t_ms = 0;
  std::uint64_t at = 0;
  std::optional<std::string> container_role{};  // "menu" or "combobox" for a selection
  bool counts = false;                          // a step of its own: counted, and the only kind that gets a screenshot
  StepButton button = StepButton::None;
  CaptureEventType type = CaptureEventType::Click;
};

struct TypingRun {
  std::string text;  // only ever in memory
  std::size_t step_index = 0;
  // Typed into an element nobody could name: it may be a password field, so the step never
  // shows the text.
  bool hides_text = false;
};

struct PressRecord {
  std::uint64_t t_ms = 0;
  double x = 0;
  double y = 0;
  std::int64_t click_count = 0;
  PressButton button = PressButton::Left;
};

struct StepBuilderState {
  std::optional<std::size_t> last_click_step{};
  std::vector<StepRecord> steps{};
  std::string id_prefix;
  std::optional<TypingRun> typing_run{};
  std::optional<PressRecord> last_press{};
  std::uint64_t next_step_number = 1;
  bool show_typed_text = false;

  // Forgets what input after a pause or a deletion must not continue: the last click step, the
  // open typing run and the last press.
  void forget_context();
};

// The state of a new capture: ids are the capture id's text up to its first "-", a hyphen and a
// number of at least three digits.
StepBuilderState new_step_builder(std::string_view capture_id, bool show_typed_text);

enum class StepChange { Unchanged, NewCounted, NewMerged, Updated };
struct StepResult {
  StepChange change = StepChange::Unchanged;
  std::string id{};
};

bool is_repeat_click(const StepBuilderState& state, const PressRecord& press);
StepResult record_click_step(StepBuilderState& state, const PressRecord& press, std::uint64_t at,
                             std::optional<StepTarget> target, AppInfo app);
// A secure target records nothing; without a target (the focused element is unknown) the step
// keeps no typed value even when typed text is shown.
StepResult start_typing_step(StepBuilderState& state, std::uint64_t t_ms, std::uint64_t at,
                             std::optional<StepTarget> target, AppInfo app, std::string text);
// Into the open run; unchanged without one.
StepResult append_typed_text(StepBuilderState& state, std::string_view text);
StepResult erase_typed_character(StepBuilderState& state);
StepResult record_key_step(StepBuilderState& state, std::uint64_t t_ms, std::uint64_t at, std::string key_text,
                           AppInfo app, bool counts);
StepResult mark_drag(StepBuilderState& state, platform::Point release);
// A press that makes no step (one on our own windows): the release that follows belongs to it, so
// it must not turn the step before into a drag, and a second press there is no double click of it.
void ignore_press(StepBuilderState& state, const PressRecord& press);
StepResult push_step(StepBuilderState& state, StepRecord step, bool counts);

// The value a typing step shows: the text only when typed text is shown and there is some.
std::optional<std::string> typed_value(bool show_typed_text, std::string_view text);

std::uint64_t counted_steps(const StepBuilderState& state);
StepRecord* find_step_by_id(std::vector<StepRecord>& steps, std::string_view id);
const StepRecord* find_step_by_id(const std::vector<StepRecord>& steps, std::string_view id);

}  // namespace vantorix::sop
