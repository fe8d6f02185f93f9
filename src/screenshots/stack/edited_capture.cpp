/*
 * Carries a screenshot's new size after an edit into the stack's cards and recent captures, all
 * under one hold of the lock, then saves and announces the result.
 */
#include "screenshots/stack/edited_capture.h"

namespace vantorix::screenshots {
namespace {

bool resize_if_edited(settings::Capture& capture, const SavedScreenshot& edited) {
  if (capture.path != edited.path) return false;
  capture.width = edited.width;
  capture.height = edited.height;
  return true;
}

}  // namespace

void resize_edited_captures(CaptureStack& stack, StackDesktop& desktop, const SavedScreenshot& edited) {
  auto fields = stack.guarded().lock();
  // A stack that an earlier failure left unusable has no cards to refresh.
  if (fields.is_poisoned()) return;
  bool card_matched = false;
  // Unlike ||, |= still calls the function after a match, so several cards of one file all change
  // size.
  for (settings::StackCard& card : fields->cards) card_matched |= resize_if_edited(card.capture, edited);
  for (settings::Capture& capture : fields->recent) resize_if_edited(capture, edited);
  save_recent_captures(stack.data_folder(), fields->recent);
  if (card_matched) desktop.emit_stack_changed(stack_view(*fields));
}

}  // namespace vantorix::screenshots
