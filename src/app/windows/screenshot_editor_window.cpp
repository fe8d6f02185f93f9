/*
 * Opens the annotation window for one screenshot and ties the capture stack's level to that
 * window's life. A call checks the path, destroys an earlier editor, reads the starting picture to
 * choose a size, builds the window, and then lowers the stack and registers the handler that
 * raises it again. The order matters: the earlier editor's handler raises the stack, so lowering
 * has to come after that, and a failure before the new window exists leaves the stack on top.
 */
#include "app/windows/screenshot_editor_window.h"

#include "app/startup/application.h"
#include "app/windows/capture_stack_window.h"
#include "app/windows/display_bounds.h"
#include "common/json/json.h"
#include "common/whole_file.h"
#include "library/project/path_text.h"
#include "platform/form_encoding.h"
#include "screenshots/editor/editor_window_size.h"
#include "screenshots/files/companion_files.h"
#include "screenshots/files/screenshot_path.h"
#include "screenshots/png_size.h"

#include <optional>
#include <string>
#include <system_error>

namespace vantorix::app {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEditorTitle = "Annotate Screenshot";
constexpr std::string_view kEditorFragment = "screenshot-editor?path=";
constexpr context::WindowButtonsOffset kEditorButtons{18, 24};

// The picture the editor starts from: the original when the screenshot has one.
fs::path starting_picture(const fs::path& screenshot) {
  const fs::path original = screenshots::screenshot_sidecar_path(screenshot, screenshots::kOriginalEnding);
  // With an error_code the status call reports trouble without throwing; an original that is not
  // there leads to the screenshot itself.
  std::error_code error;
  return fs::exists(fs::status(original, error)) ? original : screenshot;
}

std::optional<double> monitor_scale(Application& app) {
  const auto monitor = app.windows().primary_monitor();
  if (!monitor) return std::nullopt;
  return monitor->scale_factor;
}

context::WindowConfig editor_window(Application& app, const fs::path& screenshot, screenshots::PointSize size) {
  context::WindowConfig config;
  config.label = kScreenshotEditorWindow;
  // The path is encoded because it becomes a query value inside the fragment, where a "&" or "#"
  // in a file name would otherwise cut it short.
  config.fragment = std::string(kEditorFragment) + platform::form_encode(library::path_text(screenshot));
  config.title = kEditorTitle;
  config.width = size.width;
  config.height = size.height;
  config.min_width = screenshots::kEditorMinimumSize.width;
  config.min_height = screenshots::kEditorMinimumSize.height;
  const platform::Rect display = main_display_bounds(app);
  // Centred on the main display: an editor 1200 wide on a display 1440 wide at x 0 starts at x
  // 120.
  config.x = display.x + (display.width - size.width) / 2;
  config.y = display.y + (display.height - size.height) / 2;
  config.visible = true;
  config.title_bar_overlay = true;
  config.window_buttons = kEditorButtons;
  return config;
}

}  // namespace

void set_capture_stack_on_top(Application& app, bool on_top) {
  Windows& windows = app.windows();
  if (!windows.exists(kCaptureStackWindow)) return;
  // A stack that keeps its level only covers the editor or sits behind it; nothing is lost.
  (void)windows.set_always_on_top(kCaptureStackWindow, on_top);
  // Only raising changes the order; lowering leaves the stack where it is among the ordinary
  // windows.
  if (on_top) (void)windows.order_front(kCaptureStackWindow);
}

common::Result<void> open_screenshot_editor(Application& app, const fs::path& folder, std::string_view path) {
  // Checked before anything is touched, so a refused path leaves an open editor and its unsaved
  // work alone.
  auto screenshot = screenshots::check_screenshot_path(folder, path);
  if (!screenshot) return screenshot.error();
  Windows& windows = app.windows();
  // Its destruction puts the stack back on top through its handler; what it had not saved is lost.
  if (windows.exists(kScreenshotEditorWindow)) (void)windows.destroy(kScreenshotEditorWindow);

  auto picture = common::read_whole_file(starting_picture(*screenshot));
  if (!picture) return picture.error();
  const auto pixels = screenshots::read_png_size(*picture);
  // A picture whose PNG size cannot be read still opens, with the stand-by width and height used
  // for sizing.
  const std::uint32_t width = pixels ? pixels->width : screenshots::kUnknownPictureWidth;
  const std::uint32_t height = pixels ? pixels->height : screenshots::kUnknownPictureHeight;
  // Stays empty when the layout gives no main display, so that editor_window_size can tell an
  // unknown display from a real one; centring uses main_display_bounds, which always gives a
  // rectangle.
  std::optional<screenshots::PointSize> display;
  if (auto bounds = layout_main_display_bounds(app)) display = screenshots::PointSize{bounds->width, bounds->height};
  const auto size = screenshots::editor_window_size(width, height, display, monitor_scale(app));

  if (auto created = windows.create(editor_window(app, *screenshot, size)); !created) {
    return common::AppError::message(std::string(kCouldNotOpenEditor) + created.error().display());
  }
  set_capture_stack_on_top(app, false);
  // Windows::destroy takes the handler out before running it, so it fires once per editor and each
  // new editor needs its own. It holds `app` by reference.
  windows.on_destroyed(kScreenshotEditorWindow, [&app] { set_capture_stack_on_top(app, true); });
  return {};
}

void emit_screenshot_edited(Application& app, const screenshots::SavedScreenshot& saved) {
  app.events().emit_to(kCaptureStackWindow, kScreenshotEditedEvent, common::json::to_value(saved));
}

}  // namespace vantorix::app
