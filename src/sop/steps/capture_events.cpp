#include "sop/steps/capture_events.h"

#include "sop/steps/shot_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantorix::sop {

namespace {

constexpr std::string_view kPasswordSuffix = "-password";

bool is_usable(const StepShot& shot) {
  return shot.width != 0 && shot.height != 0 && shot.bounds.width > 0 && shot.bounds.height > 0 &&
         std::isfinite(shot.bounds.x) && std::isfinite(shot.bounds.y);
}

double scale_of(const StepShot& shot) { return shot.width / shot.bounds.width; }

}  // namespace

std::string target_kind(const StepTarget& target) {
  const auto is = [&](std::string_view role) { return target.role == role; };
  switch (target.role_class) {
    case RoleClass::Button:
      return "button";
    case RoleClass::Link:
      return "link";
    case RoleClass::MenuItem:
      return "menuitem";
    case RoleClass::MenuBarItem:
      return "menu";
    case RoleClass::PopUpButton:
      return "combobox";
    case RoleClass::Toggle: {
      const bool is_switch = is("AXSwitch") || is("AXToggle") ||
                             (target.subrole && (*target.subrole == "AXSwitch" || *target.subrole == "AXToggle"));
      return is_switch ? "switch" : "checkbox";
    }
    case RoleClass::RadioButton:
      return "radio";
    case RoleClass::Tab:
      return "tab";
    case RoleClass::TextField:
      return is("AXComboBox") ? "combobox" : "textbox";
    case RoleClass::Row:
      return is("AXCell") ? "cell" : "listitem";
    case RoleClass::DockItem:
      return "app";
    case RoleClass::Adjustable:
      return "other";
    case RoleClass::Text:
      return is("AXHeading") ? "heading" : "other";
    case RoleClass::Image:
      return "image";
    case RoleClass::Other:
      return is("AXWindow") ? "window" : "other";
  }
  return "other";
}

CaptureEvent capture_event_of(const StepRecord& step) {
  CaptureEvent event;
  event.t_ms = step.t_ms;
  event.at = step.at;
  event.type = step.type;
  const bool has_shot = step.screenshot && is_usable(*step.screenshot);

  CaptureTarget target;
  target.label = step.target && step.target->label ? step.target->label : step.recognized_label;
  if (step.target) {
    target.role = target_kind(*step.target);
    if (step.target->frame_valid && has_shot) {
      target.rect = rect_to_shot_pixels(step.target->frame, step.screenshot->bounds, scale_of(*step.screenshot));
    }
    target.url = step.target->url;
  }
  target.app = step.app_name;
  target.window_title = step.window_title;
  if (!target.is_empty()) event.target = std::move(target);

  if (step.point && has_shot) {
    const StepShot& shot = *step.screenshot;
    const double scale = scale_of(shot);
    event.point = Point{
        round_to_hundredths(std::clamp((step.point->x - shot.bounds.x) * scale, 0.0, static_cast<double>(shot.width))),
        round_to_hundredths(
            std::clamp((step.point->y - shot.bounds.y) * scale, 0.0, static_cast<double>(shot.height)))};
  }
  if (step.type != CaptureEventType::Drag) event.value = step.value;
  event.secure = step.target && step.target->secure;
  event.container = step.container;
  event.container_role = step.container_role;

  if (has_shot && !step.screenshot->asset_id.empty()) {
    const StepShot& shot = *step.screenshot;
    CaptureShot out;
    out.asset_id = shot.asset_id;
    out.width = shot.width;
    out.height = shot.height;
    out.pixel_ratio = round_to_hundredths(shot.pixel_ratio);
    out.display_id = shot.display_id;
    out.bounds = shot.bounds;
    out.frame_age_ms = shot.frame_age_ms;
    if (step.target && step.target->secure) {
      if (auto rect = rect_to_shot_pixels(step.target->frame, shot.bounds, scale_of(shot))) {
        out.suggested_redactions.push_back(
            Suggestion{shot.asset_id + std::string(kPasswordSuffix), *rect, "password", "accessibility"});
      }
    }
    event.screenshot = std::move(out);
  }
  return event;
}

std::vector<CaptureEvent> capture_events_of(std::span<const StepRecord> steps) {
  std::vector<CaptureEvent> events;
  events.reserve(steps.size());
  for (const StepRecord& step : steps) events.push_back(capture_event_of(step));
  return events;
}

std::optional<std::uint64_t> percentile_nearest_rank(std::span<const std::uint64_t> samples, double percent) {
  if (samples.empty()) return std::nullopt;
  std::vector<std::uint64_t> sorted(samples.begin(), samples.end());
  std::sort(sorted.begin(), sorted.end());
  const double rank = std::ceil(percent / 100.0 * static_cast<double>(sorted.size()));
  std::uint64_t whole = 0;
  if (rank >= static_cast<double>(std::numeric_limits<std::uint64_t>::max())) {
    whole = std::numeric_limits<std::uint64_t>::max();
  } else if (rank > 0) {
    whole = static_cast<std::uint64_t>(rank);
  }
  const std::size_t index =
      whole == 0 ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(whole, sorted.size()) - 1);
  return sorted[index];
}

}  // namespace vantorix::sop
