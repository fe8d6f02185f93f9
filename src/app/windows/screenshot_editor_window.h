#pragma once

#include "common/result.h"
#include "screenshots/saved_screenshot.h"

#include <filesystem>
#include <string_view>

// The screenshot editor's window and how it shares the screen with the capture stack: while the
// editor is open the stack is an ordinary window that does not cover it; once the editor goes,
// however it goes, the stack floats on top again and comes to the front.
// Main thread only.
namespace vantorix::app {

class Application;

inline constexpr std::string_view kScreenshotEditorWindow = "screenshot-editor";
inline constexpr std::string_view kScreenshotEditedEvent = "screenshot-edited";
inline constexpr std::string_view kCouldNotOpenEditor = "Could not open the editor: ";

// Keeps the capture stack above other windows or not; on top, it is also brought to the front.
// Nothing when there is no stack window; a failure is not reported.
void set_capture_stack_on_top(Application& app, bool on_top);

// Opens the editor for the screenshot at `path` in `folder`, sized for the picture it starts from
// (the original when there is one); an editor already open, with whatever it had not saved, is
// destroyed first. Errors: those of check_screenshot_path, a File error when the picture cannot
// be read (no window built), "Could not open the editor: {}".
common::Result<void> open_screenshot_editor(Application& app, const std::filesystem::path& folder,
                                            std::string_view path);

// Tells the capture stack's window that a screenshot was edited; a failure is not reported.
void emit_screenshot_edited(Application& app, const screenshots::SavedScreenshot& saved);

}  // namespace vantorix::app
