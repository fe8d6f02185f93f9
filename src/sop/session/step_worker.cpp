#include "sop/session/step_worker.h"

#include "platform/thread_name.h"
#include "recording/key_labels.h"
#include "sop/session/capture_writer.h"
#include "sop/session/sop_capture.h"
#include "sop/session/sop_services.h"
#include "sop/session/step_frame.h"
#include "sop/session/step_images.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <system_error>

namespace vantorix::sop {

namespace {

constexpr std::chrono::milliseconds kReceiveSlice{250};
constexpr std::chrono::milliseconds kCheckpointInterval{800};
constexpr std::chrono::milliseconds kReplyTimeout{250};
constexpr std::uint64_t kInferredDoubleClickMs = 500;
constexpr double kInferredDoubleClickPoints = 5.0;
constexpr std::uint64_t kShortcutModifierMask = 0x1e0000;

// The combination that pastes on Linux, as the key badges name it.
constexpr std::string_view kPasteKeys = "Ctrl+V";

enum class KeyAction { Text, Return, Tab, Escape, Erase, Paste, Other };
struct ActionOf {
  KeyAction action;
  std::string text;
};

std::optional<ActionOf> key_action(const KeyDown& key) {
  auto label = recording::format_keystroke(settings::KeyCapture::All, key.key_code,
                                           static_cast<std::uint32_t>(key.flags), key.label, key.text);
  if (!label) return std::nullopt;
  switch (label->kind) {
    case recording::KeyEventKind::Text:
      return ActionOf{KeyAction::Text, label->label};
    case recording::KeyEventKind::Shortcut:
      if (label->label == kPasteKeys) return ActionOf{KeyAction::Paste, {}};
      return ActionOf{KeyAction::Other, label->label};
    case recording::KeyEventKind::Key:
      break;
  }
  const std::string& name = label->label;
  if (name == "Space") return ActionOf{KeyAction::Text, " "};
  if (name == "Enter") return ActionOf{KeyAction::Return, {}};
  if (name == "Tab" || name == "Shift+Tab") return ActionOf{KeyAction::Tab, {}};
  if (name == "Esc") return ActionOf{KeyAction::Escape, {}};
  if (name == "Backspace" || name == "Delete") return ActionOf{KeyAction::Erase, {}};
  return std::nullopt;
}

std::uint64_t whole_ms(Clock::duration d) {
  return d.count() <= 0 ? 0
                        : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

AppInfo app_info_of(const SopServices& services, const std::optional<platform::AccessibleElement>& element) {
  if (element) return AppInfo{element->app_name, element->window_title};
  if (auto frontmost = services.accessibility->frontmost_application()) return AppInfo{frontmost->name, std::nullopt};
  return {};
}

std::optional<StepTarget> target_of(const std::optional<platform::AccessibleElement>& element, bool with_url) {
  if (!element) return std::nullopt;
  auto target = resolve_step_target(element->chain);
  if (target && with_url && element->document_url) target->url = step_page_url(*element->document_url);
  return target;
}

void changed(SessionShared& shared) {
  shared.is_dirty = true;
  publish_sop_capture_progress(shared);
}

bool is_on_own_window(SessionShared& shared, double x, double y) {
  for (const platform::Rect& frame : shared.host->own_window_frames()) {
    if (frame.contains(platform::Point{x, y})) return true;
  }
  return false;
}

void handle_press(SessionShared& shared, const PointerDown& press, std::vector<DisplayFrame> frames,
                  Clock::time_point at_instant, std::uint64_t t_ms, std::uint64_t at, FrameChannel& encoder) {
  const SopServices& services = *shared.services;
  PressRecord record{t_ms, press.x, press.y, static_cast<std::int64_t>(press.click_count),
                     press.right ? PressButton::Right : PressButton::Left};
  bool is_repeat = false;
  {
    auto steps = shared.steps.lock();
    if (steps.is_poisoned()) return;
    if (record.click_count <= 0) {
      record.click_count = 1;
      for (auto step = steps->steps.rbegin(); step != steps->steps.rend(); ++step) {
        if (!step->point) continue;
        if (t_ms >= step->t_ms && t_ms - step->t_ms <= kInferredDoubleClickMs &&
            std::hypot(step->point->x - press.x, step->point->y - press.y) <= kInferredDoubleClickPoints) {
          record.click_count = 2;
        }
        break;
      }
    }
    is_repeat = is_repeat_click(*steps, record);
    if (is_repeat) {
      if (record_click_step(*steps, record, at, std::nullopt, {}).change == StepChange::Unchanged) return;
    }
  }
  if (is_repeat) return changed(shared);

  const auto lookup_started = services.now();
  std::optional<platform::AccessibleElement> element;
  if (shared.accessibility && services.accessibility->is_allowed()) {
    element = services.accessibility->element_at(platform::Point{press.x, press.y}, kReplyTimeout);
  }
  const std::uint64_t lookup_ms = whole_ms(services.now() - lookup_started);
  const bool is_own = element ? element->process_id == static_cast<std::int32_t>(::getpid())
                              : is_on_own_window(shared, press.x, press.y);
  if (is_own) {
    auto steps = shared.steps.lock();
    if (!steps.is_poisoned()) ignore_press(*steps, record);
    return;
  }
  std::optional<StepTarget> target = target_of(element, true);
  AppInfo app = app_info_of(services, element);

  StepResult result;
  {
    auto steps = shared.steps.lock();
    if (steps.is_poisoned()) return;
    result = record_click_step(*steps, record, at, std::move(target), std::move(app));
  }
  if (result.change == StepChange::Unchanged) return;
  changed(shared);
  if (result.change != StepChange::NewCounted) return;
  {
    auto latency = shared.latency.lock();
    if (!latency.is_poisoned()) latency->accessibility.push_back(lookup_ms);
  }
  std::optional<DisplayFrame> frame;
  if (!frames.empty()) frame = std::move(frames.front());
  frames.clear();
  grab_step_frame(shared, result.id, std::move(frame), at_instant, press.x, press.y,
                  element ? element->window_frame : std::nullopt, encoder);
}

void handle_key(SessionShared& shared, const KeyDown& key, std::vector<DisplayFrame> frames,
                Clock::time_point at_instant, std::uint64_t t_ms, std::uint64_t at, FrameChannel& encoder) {
  const SopServices& services = *shared.services;
  for (const ShortcutKey& shortcut : shared.shortcut_keys) {
    if (shortcut.key_code == key.key_code && shortcut.modifiers == (key.flags & kShortcutModifierMask)) return;
  }
  auto action = key_action(key);
  if (!action) return;
  bool run_open = false;
  AppInfo newest_app;
  {
    auto steps = shared.steps.lock();
    if (steps.is_poisoned()) return;
    run_open = steps->typing_run.has_value();
    if (!steps->steps.empty() && steps->steps.back().app_name) {
      newest_app = AppInfo{steps->steps.back().app_name, steps->steps.back().window_title};
    }
  }
  const bool continues_run = run_open && (action->action == KeyAction::Text || action->action == KeyAction::Tab ||
                                          action->action == KeyAction::Erase || action->action == KeyAction::Paste);
  std::optional<platform::AccessibleElement> element;
  std::optional<StepTarget> target;
  AppInfo app;
  if (continues_run) {
    app = AppInfo{newest_app.app_name, std::nullopt};
  } else {
    auto frontmost = services.accessibility->frontmost_application();
    if ((action->action == KeyAction::Text || action->action == KeyAction::Paste) && shared.accessibility &&
        services.accessibility->is_allowed()) {
      element = services.accessibility->focused_element(kReplyTimeout);
    }
    const auto own = static_cast<std::int32_t>(::getpid());
    if ((frontmost && frontmost->process_id == own) || (element && element->process_id == own)) return;
    target = target_of(element, false);
    if (element) {
      app = AppInfo{element->app_name, element->window_title};
    } else if (frontmost && frontmost->name) {
      app = AppInfo{frontmost->name, std::nullopt};
    } else {
      app = newest_app;
    }
  }
  platform::Point focus{0, 0};
  if (target && target->frame_valid) {
    focus = platform::Point{target->frame.x + target->frame.width / 2, target->frame.y + target->frame.height / 2};
  } else if (auto cursor = services.pointer->position()) {
    focus = *cursor;
  }

  StepResult result;
  {
    auto steps = shared.steps.lock();
    if (steps.is_poisoned()) return;
    StepBuilderState& state = *steps;
    switch (action->action) {
      case KeyAction::Text:
        result = run_open ? append_typed_text(state, action->text)
                          : start_typing_step(state, t_ms, at, std::move(target), std::move(app), action->text);
        break;
      case KeyAction::Return:
        result = record_key_step(state, t_ms, at, "Enter", std::move(app), !run_open);
        break;
      case KeyAction::Tab:
        if (run_open) result = record_key_step(state, t_ms, at, "Tab", std::move(app), false);
        break;
      case KeyAction::Escape:
        result = record_key_step(state, t_ms, at, "Esc", std::move(app), true);
        break;
      case KeyAction::Erase:
        if (run_open) result = erase_typed_character(state);
        break;
      case KeyAction::Paste:
        if (run_open) break;
        if (target && target->role_class == RoleClass::TextField) {
          result = start_typing_step(state, t_ms, at, std::move(target), std::move(app), "");
        } else {
          result = record_key_step(state, t_ms, at, std::string(kPasteKeys), std::move(app), true);
        }
        break;
      case KeyAction::Other:
        result = record_key_step(state, t_ms, at, action->text, std::move(app), true);
        break;
    }
  }
  if (result.change == StepChange::Unchanged) return;
  changed(shared);
  if (result.change != StepChange::NewCounted) return;
  std::optional<DisplayFrame> frame;
  for (DisplayFrame& candidate : frames) {
    if (candidate.bounds.contains(focus)) {
      frame = std::move(candidate);
      break;
    }
  }
  frames.clear();
  grab_step_frame(shared, result.id, std::move(frame), at_instant, focus.x, focus.y,
                  element ? element->window_frame : std::nullopt, encoder);
}

void checkpoint_tail(SessionShared& shared, Clock::time_point& last_checkpoint) {
  const auto now = shared.services->now();
  if (shared.is_dirty && now - last_checkpoint > kCheckpointInterval) {
    if (auto written = build_sop_steps(shared, false); !written) {
      std::fprintf(stderr, "[sop] could not write the capture: %s\n", written.error().display().c_str());
    }
    last_checkpoint = now;
  }
  auto steps = shared.steps.lock();
  if (!steps.is_poisoned()) shared.tap->frames_for_keys = !steps->typing_run.has_value();
}

}  // namespace

void handle_tap_event(SessionShared& shared, TapEvent event, FrameChannel& encoder) {
  const std::uint64_t t_ms = whole_ms(event.at - shared.start);
  const std::uint64_t at = shared.started_at + t_ms;
  if (const auto* press = std::get_if<PointerDown>(&event.input)) {
    handle_press(shared, *press, std::move(event.frames), event.at, t_ms, at, encoder);
  } else if (const auto* release = std::get_if<PointerUp>(&event.input)) {
    StepResult result;
    {
      auto steps = shared.steps.lock();
      if (steps.is_poisoned()) return;
      result = mark_drag(*steps, platform::Point{release->x, release->y});
    }
    if (result.change != StepChange::Unchanged) changed(shared);
  } else {
    handle_key(shared, std::get<KeyDown>(event.input), std::move(event.frames), event.at, t_ms, at, encoder);
  }
}

common::Result<std::jthread> spawn_sop_worker(std::shared_ptr<TapChannel> events, std::shared_ptr<FrameChannel> encoder,
                                              std::shared_ptr<SessionShared> shared) {
  try {
    return std::jthread([events = std::move(events), encoder = std::move(encoder), shared = std::move(shared)] {
      platform::name_current_thread("sop-worker");
      auto last_checkpoint = shared->services->now();
      while (true) {
        auto event = events->pop_until(std::chrono::steady_clock::now() + kReceiveSlice);
        if (event) {
          handle_tap_event(*shared, std::move(*event), *encoder);
        } else if (events->is_closed_and_empty()) {
          break;
        }
        checkpoint_tail(*shared, last_checkpoint);
      }
      encoder->close();
    });
  } catch (const std::system_error& error) {
    return common::AppError::message(std::string(kCouldNotStartSop) + error.what());
  }
}

}  // namespace vantorix::sop
