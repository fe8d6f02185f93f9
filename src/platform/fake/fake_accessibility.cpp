/*
 * Answers accessibility questions from values set beforehand, all kept in one locked state. The
 * setters replace those values, and the questions read them under the same lock. Questions about
 * elements find nothing while the permission is off, whatever has been laid out.
 */
#include "platform/fake/fake_accessibility.h"

namespace vantorix::platform::fake {

void FakeAccessibility::set_allowed(bool is_allowed) { state_.lock_ignoring_poison()->is_allowed = is_allowed; }

void FakeAccessibility::set_request_answer(bool is_allowed) {
  state_.lock_ignoring_poison()->request_answer = is_allowed;
}

void FakeAccessibility::set_regions(std::vector<Region> regions) {
  state_.lock_ignoring_poison()->regions = std::move(regions);
}

void FakeAccessibility::set_focused(std::optional<AccessibleElement> element) {
  state_.lock_ignoring_poison()->focused = std::move(element);
}

void FakeAccessibility::set_frontmost(std::optional<FrontmostApplication> application) {
  state_.lock_ignoring_poison()->frontmost = std::move(application);
}

std::vector<std::string> FakeAccessibility::calls() const { return state_.lock_ignoring_poison()->calls; }

// Not recorded in the calls, unlike the other questions.
bool FakeAccessibility::is_allowed() { return state_.lock_ignoring_poison()->is_allowed; }

bool FakeAccessibility::request_allowed() {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("request_allowed");
  // A permission already held stays, even when the scripted answer is false; only set_allowed()
  // takes it away.
  state->is_allowed = state->is_allowed || state->request_answer;
  return state->is_allowed;
}

std::optional<AccessibleElement> FakeAccessibility::element_at(Point point, std::chrono::milliseconds) {
  auto state = state_.lock_ignoring_poison();
  // Recorded before the permission check, so refused questions show up in calls() too.
  state->calls.emplace_back("element_at");
  if (!state->is_allowed) return std::nullopt;
  // The first match wins, so where areas overlap the earlier region hides the later one.
  for (const Region& region : state->regions) {
    if (region.area.contains(point)) return region.element;
  }
  return std::nullopt;
}

std::optional<AccessibleElement> FakeAccessibility::focused_element(std::chrono::milliseconds) {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("focused_element");
  if (!state->is_allowed) return std::nullopt;
  return state->focused;
}

// Answers without looking at the permission, unlike the element questions.
std::optional<FrontmostApplication> FakeAccessibility::frontmost_application() {
  auto state = state_.lock_ignoring_poison();
  state->calls.emplace_back("frontmost_application");
  return state->frontmost;
}

}  // namespace vantorix::platform::fake
