#include "sop/steps/step_list.h"

#include <cmath>
#include <cstdio>

namespace vantorix::sop {

namespace {

constexpr std::uint64_t kDuplicateEventMs = 40;
constexpr double kDuplicateEventPoints = 3.0;
constexpr std::uint64_t kRepeatClickMs = 800;
constexpr double kRepeatClickPoints = 8.0;
constexpr double kDragPoints = 24.0;
// Two frames closer than this on every side are the same control.
constexpr double kSameFramePoints = 2.0;

StepButton step_button(PressButton button) {
  return button == PressButton::Right ? StepButton::Right : StepButton::Left;
}

bool same_target(const std::optional<StepTarget>& a, const std::optional<StepTarget>& b) {
  if (!a || !b) return true;
  if (!a->frame_valid || !b->frame_valid) return a->role == b->role && a->label == b->label;
  return std::abs(a->frame.x - b->frame.x) < kSameFramePoints && std::abs(a->frame.y - b->frame.y) < kSameFramePoints &&
         std::abs(a->frame.width - b->frame.width) < kSameFramePoints &&
         std::abs(a->frame.height - b->frame.height) < kSameFramePoints;
}

// Removes the last Unicode scalar value of UTF-8 text.
void pop_character(std::string& text) {
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) return;
  }
}

StepResult update_run_value(StepBuilderState& state) {
  StepRecord& step = state.steps[state.typing_run->step_index];
  step.value = typed_value(state.show_typed_text && !state.typing_run->hides_text, state.typing_run->text);
  return {StepChange::Updated, step.id};
}

}  // namespace

void StepBuilderState::forget_context() {
  last_click_step.reset();
  typing_run.reset();
  last_press.reset();
}

StepBuilderState new_step_builder(std::string_view capture_id, bool show_typed_text) {
  StepBuilderState state;
  state.id_prefix = std::string(capture_id.substr(0, capture_id.find('-')));
  state.show_typed_text = show_typed_text;
  return state;
}

bool is_repeat_click(const StepBuilderState& state, const PressRecord& press) {
  if (!state.last_press) return false;
  const PressRecord& last = *state.last_press;
  const std::uint64_t dt = press.t_ms > last.t_ms ? press.t_ms - last.t_ms : 0;
  const double distance = std::hypot(press.x - last.x, press.y - last.y);
  if (dt < kDuplicateEventMs && distance < kDuplicateEventPoints && press.button == last.button) return true;
  if (press.click_count >= 2) {
    return press.button == last.button && dt <= kRepeatClickMs && distance <= kRepeatClickPoints;
  }
  return false;
}

StepResult record_click_step(StepBuilderState& state, const PressRecord& press, std::uint64_t at,
                             std::optional<StepTarget> target, AppInfo app) {
  if (is_repeat_click(state, press)) {
    state.last_press = press;
    if (state.last_click_step && press.click_count > 1) {
      StepRecord& step = state.steps[*state.last_click_step];
      if (step.type == CaptureEventType::Click && step.button == StepButton::Left) {
        step.type = CaptureEventType::DoubleClick;
        return {StepChange::Updated, step.id};
      }
    }
    return {};
  }
  state.typing_run.reset();
  state.last_press = press;
  StepRecord step;
  if (press.button == PressButton::Right) {
    step.type = CaptureEventType::RightClick;
  } else if (target && target->role_class == RoleClass::MenuItem && target->label && target->container_label) {
    step.type = CaptureEventType::Select;
    step.value = target->label;
    step.container = target->container_label;
    step.container_role = target->container_is_menu_bar ? "menu" : "combobox";
  } else if (target && target->role_class == RoleClass::Toggle && target->checked != CheckedState::Indeterminate) {
    step.type = target->checked == CheckedState::Unchecked ? CaptureEventType::Check : CaptureEventType::Uncheck;
  } else {
    step.type = CaptureEventType::Click;
  }
  step.point = platform::Point{press.x, press.y};
  step.target = std::move(target);
  step.app_name = std::move(app.app_name);
  step.window_title = std::move(app.window_title);
  step.t_ms = press.t_ms;
  step.at = at;
  step.button = step_button(press.button);
  StepResult result = push_step(state, std::move(step), true);
  state.last_click_step = state.steps.size() - 1;
  return result;
}

StepResult start_typing_step(StepBuilderState& state, std::uint64_t t_ms, std::uint64_t at,
                             std::optional<StepTarget> target, AppInfo app, std::string text) {
  if (target && target->secure) return {};
  bool counts = true;
  if (!state.steps.empty()) {
    const StepRecord& newest = state.steps.back();
    counts = !(newest.type == CaptureEventType::Click && newest.target &&
               newest.target->role_class == RoleClass::TextField && !newest.target->secure &&
               same_target(newest.target, target));
  }
  const bool hides_text = !target.has_value();
  StepRecord step;
  step.type = CaptureEventType::Type;
  step.target = std::move(target);
  step.app_name = std::move(app.app_name);
  step.window_title = std::move(app.window_title);
  step.value = typed_value(state.show_typed_text && !hides_text, text);
  step.t_ms = t_ms;
  step.at = at;
  StepResult result = push_step(state, std::move(step), counts);
  state.typing_run = TypingRun{std::move(text), state.steps.size() - 1, hides_text};
  state.last_click_step.reset();
  return result;
}

StepResult append_typed_text(StepBuilderState& state, std::string_view text) {
  if (!state.typing_run) return {};
  state.typing_run->text.append(text);
  return update_run_value(state);
}

StepResult erase_typed_character(StepBuilderState& state) {
  if (!state.typing_run) return {};
  pop_character(state.typing_run->text);
  return update_run_value(state);
}

StepResult record_key_step(StepBuilderState& state, std::uint64_t t_ms, std::uint64_t at, std::string key_text,
                           AppInfo app, bool counts) {
  state.typing_run.reset();
  state.last_click_step.reset();
  StepRecord step;
  step.type = CaptureEventType::Key;
  step.value = std::move(key_text);
  step.app_name = std::move(app.app_name);
  step.window_title = std::move(app.window_title);
  step.t_ms = t_ms;
  step.at = at;
  return push_step(state, std::move(step), counts);
}

StepResult mark_drag(StepBuilderState& state, platform::Point release) {
  if (!state.last_press || !state.last_click_step) return {};
  StepRecord& step = state.steps[*state.last_click_step];
  const PressRecord& press = *state.last_press;
  if (step.type != CaptureEventType::Click || !step.point || step.point->x != press.x || step.point->y != press.y) {
    return {};
  }
  if (std::hypot(release.x - press.x, release.y - press.y) <= kDragPoints) return {};
  step.type = CaptureEventType::Drag;
  return {StepChange::Updated, step.id};
}

void ignore_press(StepBuilderState& state, const PressRecord& press) {
  state.last_press = press;
  state.last_click_step.reset();
}

StepResult push_step(StepBuilderState& state, StepRecord step, bool counts) {
  char number[24];
  std::snprintf(number, sizeof number, "%03llu", static_cast<unsigned long long>(state.next_step_number));
  step.id = state.id_prefix + "-" + number;
  ++state.next_step_number;
  if (!step.window_title && !state.steps.empty() && state.steps.back().app_name == step.app_name) {
    step.window_title = state.steps.back().window_title;
  }
  step.counts = counts;
  StepResult result{counts ? StepChange::NewCounted : StepChange::NewMerged, step.id};
  state.steps.push_back(std::move(step));
  return result;
}

std::optional<std::string> typed_value(bool show_typed_text, std::string_view text) {
  if (!show_typed_text || text.empty()) return std::nullopt;
  return std::string(text);
}

std::uint64_t counted_steps(const StepBuilderState& state) {
  std::uint64_t count = 0;
  for (const StepRecord& step : state.steps) count += step.counts ? 1 : 0;
  return count;
}

StepRecord* find_step_by_id(std::vector<StepRecord>& steps, std::string_view id) {
  for (StepRecord& step : steps) {
    if (step.id == id) return &step;
  }
  return nullptr;
}

const StepRecord* find_step_by_id(const std::vector<StepRecord>& steps, std::string_view id) {
  for (const StepRecord& step : steps) {
    if (step.id == id) return &step;
  }
  return nullptr;
}

}  // namespace vantorix::sop
