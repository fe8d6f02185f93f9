/*
 * Records requested input under the lock, then passes it to the attached pointer or page, if there
 * is one. The target is copied out first, so its own lock is never taken while this one is held.
 */
#include "platform/fake/fake_synthetic_input.h"

namespace vantorix::platform::fake {

bool FakeSyntheticInput::request_trust() {
  auto state = state_.lock_ignoring_poison();
  ++state->prompts;
  state->is_trusted = state->prompt_answer;
  return state->is_trusted;
}

common::Result<void> FakeSyntheticInput::warp_pointer(Point to) {
  std::shared_ptr<FakePointer> pointer;
  {
    auto state = state_.lock_ignoring_poison();
    state->warps.push_back(to);
    pointer = state->pointer;
  }
  if (pointer) pointer->move_to(to);
  return {};
}

common::Result<void> FakeSyntheticInput::post_scroll(Point at, std::int32_t delta_pixels) {
  std::shared_ptr<FakeScrolledPage> page;
  {
    auto state = state_.lock_ignoring_poison();
    // A failing scroll is neither recorded nor passed to the page.
    if (state->scroll_failure) return common::AppError::message(*state->scroll_failure);
    state->scrolls.push_back({at, delta_pixels});
    page = state->page;
  }
  if (page) page->scroll(delta_pixels);
  return {};
}

}  // namespace vantorix::platform::fake
