/*
 * Keeps scripted refusals, held combinations and the request log in one locked state that
 * registration and simulated key events share. A registration is logged, checked against the
 * refusals and then held; press() and release() both go through deliver(), which looks the
 * combination up among the held ones and hands the event to the handler.
 */
#include "platform/fake/fake_global_shortcuts.h"

#include <algorithm>

namespace vantorix::platform::fake {

void FakeGlobalShortcuts::set_handler(Handler handler) { state_.lock_ignoring_poison()->handler = std::move(handler); }

common::Result<void> FakeGlobalShortcuts::register_shortcut(const Accelerator& accelerator) {
  auto state = state_.lock_ignoring_poison();
  // Logged before the refusal check, so requested() also lists refused and repeated registrations.
  state->requested.push_back(accelerator.text());
  if (state->refused.contains(accelerator.identity())) {
    return common::AppError::message("Another application uses " + accelerator.text());
  }
  // Sameness goes by identity(), not by text. Registering a held combination again succeeds
  // without a second entry, so registered() lists it once.
  const bool known = std::ranges::any_of(
      state->registered, [&](const Accelerator& held) { return held.identity() == accelerator.identity(); });
  if (!known) state->registered.push_back(accelerator);
  return {};
}

void FakeGlobalShortcuts::unregister_all() {
  auto state = state_.lock_ignoring_poison();
  state->registered.clear();
  ++state->unregister_all_count;
}

void FakeGlobalShortcuts::refuse(const Accelerator& accelerator) {
  // Affects later registrations; a combination already held stays held and can still be pressed.
  state_.lock_ignoring_poison()->refused.insert(accelerator.identity());
}

std::vector<std::string> FakeGlobalShortcuts::registered() const {
  std::vector<std::string> texts;
  for (const auto& accelerator : state_.lock_ignoring_poison()->registered) texts.push_back(accelerator.text());
  return texts;
}

std::vector<std::string> FakeGlobalShortcuts::requested() const { return state_.lock_ignoring_poison()->requested; }

int FakeGlobalShortcuts::unregister_all_count() const { return state_.lock_ignoring_poison()->unregister_all_count; }

bool FakeGlobalShortcuts::press(const Accelerator& accelerator) { return deliver(accelerator, KeyState::Pressed); }
bool FakeGlobalShortcuts::release(const Accelerator& accelerator) { return deliver(accelerator, KeyState::Released); }

bool FakeGlobalShortcuts::deliver(const Accelerator& accelerator, KeyState state) {
  // The handler and the held accelerator are copied out under the lock and used after it is
  // released, so the handler may register or unregister shortcuts itself.
  Handler handler;
  Accelerator fired;
  {
    auto held = state_.lock_ignoring_poison();
    auto it = std::ranges::find_if(
        held->registered, [&](const Accelerator& known) { return known.identity() == accelerator.identity(); });
    if (it == held->registered.end()) return false;
    fired = *it;
    handler = held->handler;
  }
  if (handler) handler(ShortcutEvent{fired, state});
  // True means the combination was registered, even when no handler is set.
  return true;
}

}  // namespace vantorix::platform::fake
