#pragma once

#include "screenshots/saved_screenshot.h"
#include "screenshots/stack/capture_stack.h"
#include "screenshots/stack/stack_desktop.h"

namespace vantorix::screenshots {

// After an edit of a screenshot: every visible card and every recent capture whose path is the
// edited one, exactly, takes the new size; the recent captures are written again whether or not
// one matched, and "capture-stack-changed" goes out only when a visible card did. A poisoned
// stack is left alone: the edit stands without it. Main thread (the stack's lock is held for the
// change and the event, as every change of the stack does).
void resize_edited_captures(CaptureStack& stack, StackDesktop& desktop, const SavedScreenshot& edited);

}  // namespace vantorix::screenshots
