/*
 * Binds the screenshot commands and the capture stack's commands to functions of the screenshots
 * module. The wrappers gather what those functions need: the screenshot folder, the stack, the
 * library, the clipboard or the dialogs, and a desktop object built from the application. A
 * missing object turns into an error result before the module function is called, except for the
 * recent captures, which come back empty. Renaming and deleting also emit an event once they
 * succeed. The two functions at the end build the tables that tie command names and argument keys
 * to these wrappers.
 */
#include "app/commands/screenshot_commands.h"

#include "app/dispatch/command_binding.h"
#include "app/startup/application.h"
#include "app/windows/capture_stack_window.h"
#include "library/project/library.h"
#include "recording/capture_services.h"
#include "screenshots/capture/take_screenshot.h"
#include "screenshots/files/screenshot_entry.h"
#include "screenshots/folder/rename_screenshot.h"
#include "screenshots/folder/screenshot_actions.h"
#include "screenshots/screenshot_dir.h"
#include "screenshots/stack/capture_drag.h"
#include "screenshots/stack/capture_stack.h"
#include "screenshots/stack/stack_commands.h"

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::app::commands {
namespace {

namespace json = common::json;
using library::Library;
using recording::CaptureServices;
using screenshots::CaptureStack;
using screenshots::ScreenshotDir;

void screenshots_changed(Application& app) { app.events().emit(screenshots::kScreenshotsChangedEvent, json::Value()); }

// A managed object that the command's row does not name (the stack of a capture, the library of
// the Trash); the setup hook registers them before any command runs.
template <class T>
common::Result<T*> registered(Application& app) {
  // The pointer belongs to the application's registry. Callers get it inside a Result, hence the
  // double dereference such as **stack: once for the Result, once for the pointer.
  T* found = app.states().find<T>();
  if (found == nullptr) return common::AppError::message(std::string(screenshots::kPreviewStackUnavailable));
  return found;
}

// Stack and desktop are both resolved before the capture starts, so when either is missing the
// command fails without having taken a picture. An absent source is handed on as an empty
// optional.
auto take_screenshot(Application& app, ScreenshotDir& dir, std::optional<settings::CaptureSource> source,
                     std::string name) -> common::Result<screenshots::SavedScreenshot> {
  auto stack = registered<CaptureStack>(app);
  if (!stack) return stack.error();
  auto desktop = CaptureStackDesktop::of(app);
  if (!desktop) return desktop.error();
  return screenshots::take_screenshot(dir.path, **stack, *desktop, source, name);
}

auto list_screenshots(ScreenshotDir& dir) { return screenshots::list_screenshots(dir.path); }

// The change event goes out after a successful rename only; a failed one returns its error and
// listeners are not told to reload.
auto rename_screenshot(Application& app, ScreenshotDir& dir, std::string path, std::string title)
    -> common::Result<settings::ScreenshotEntry> {
  auto renamed = screenshots::rename_screenshot(dir.path, path, title);
  if (renamed) screenshots_changed(app);
  return renamed;
}

// The library is needed for its Trash. It is looked up first, so without a library the command
// ends before the file is touched.
auto delete_screenshot(Application& app, ScreenshotDir& dir, std::string path) -> common::Result<void> {
  auto library = registered<Library>(app);
  if (!library) return library.error();
  auto deleted = screenshots::delete_screenshot(dir.path, (*library)->trash(), path);
  if (deleted) screenshots_changed(app);
  return deleted;
}

// The wrapper picks the clipboard out of the services and passes it by reference, so
// services.clipboard must be set before this command runs. The same holds for services.dialogs in
// save_screenshot.
auto copy_screenshot(ScreenshotDir& dir, const CaptureServices& services, std::string path) {
  return screenshots::copy_screenshot(dir.path, *services.clipboard, path);
}

auto save_screenshot(ScreenshotDir& dir, const CaptureServices& services, std::string path) {
  return screenshots::save_screenshot(dir.path, *services.dialogs, path);
}

// Runs a stack command with the application's desktop; fails when the capture services are gone.
template <class Fn>
auto with_desktop(Application& app, Fn&& fn) -> decltype(fn(std::declval<screenshots::StackDesktop&>())) {
  // The return type is worked out by calling fn with a StackDesktop&, while the real call passes
  // the CaptureStackDesktop built here. A generic lambda must therefore return the same type for
  // both, and that type must be constructible from an error, as a Result is. The desktop is a
  // local of this function, so fn must not keep a reference to it.
  auto desktop = CaptureStackDesktop::of(app);
  if (!desktop) return desktop.error();
  return fn(*desktop);
}

auto set_stack_size(Application& app, CaptureStack& stack, double height) {
  // Capturing by reference is fine here and in the wrappers below, because with_desktop runs the
  // lambda before it returns.
  return with_desktop(app, [&](auto& desktop) { return screenshots::set_capture_stack_size(stack, desktop, height); });
}

auto set_stack_collapsed(Application& app, CaptureStack& stack, bool collapsed) {
  return with_desktop(
      app, [&](auto& desktop) { return screenshots::set_capture_stack_collapsed(stack, desktop, collapsed); });
}

auto close_card(Application& app, CaptureStack& stack, std::string id) {
  return with_desktop(app, [&](auto& desktop) { return screenshots::close_capture_card(stack, desktop, id); });
}

auto pin_card(Application& app, CaptureStack& stack, std::string id, bool pinned) {
  return with_desktop(app, [&](auto& desktop) { return screenshots::pin_capture_card(stack, desktop, id, pinned); });
}

// The path is optional: when the caller sends none, capture_gif_ready receives an empty optional
// and decides what that means for the card.
auto gif_ready(Application& app, CaptureStack& stack, const Library& library, std::string id,
               std::optional<std::string> path) {
  return with_desktop(app,
                      [&](auto& desktop) { return screenshots::capture_gif_ready(stack, desktop, library, id, path); });
}

auto save_stack_settings(Application& app, CaptureStack& stack, settings::StackSettings settings) {
  return with_desktop(
      app, [&](auto& desktop) { return screenshots::save_capture_stack_settings(stack, desktop, settings); });
}

// An unusable stack has no recent captures.
std::vector<settings::Capture> recent_captures(Application& app) {
  // The error is dropped on purpose and replaced by an empty list, so the caller needs no failure
  // path for this query.
  auto stack = registered<CaptureStack>(app);
  return stack ? screenshots::recent_captures_on_disk(**stack) : std::vector<settings::Capture>();
}

// Two things can stop this command before the card is reopened: a stack that is not registered,
// checked here, and a desktop that cannot be made, checked in with_desktop.
auto reopen_capture(Application& app, std::string id) -> common::Result<void> {
  auto stack = registered<CaptureStack>(app);
  if (!stack) return stack.error();
  return with_desktop(app, [&](auto& desktop) { return screenshots::reopen_capture_card(**stack, desktop, id); });
}

auto show_recording_card(Application& app, const Library& library, std::string project_id, std::string path,
                         std::string kind) -> common::Result<void> {
  auto stack = registered<CaptureStack>(app);
  if (!stack) return stack.error();
  // The lambda dereferences stack twice without a check, which the early return above makes valid.
  return with_desktop(app, [&](auto& desktop) {
    return screenshots::show_recording_card(**stack, desktop, library, project_id, path, kind);
  });
}

auto show_project_card(Application& app, const Library& library, std::string project_id) -> common::Result<void> {
  auto stack = registered<CaptureStack>(app);
  if (!stack) return stack.error();
  return with_desktop(
      app, [&](auto& desktop) { return screenshots::show_project_card(**stack, desktop, library, project_id); });
}

// The file and its picture are read here, off the main thread; the drag itself starts there, in
// the calling window, and the reply waits only for that hand-over.
common::Result<void> drag_capture(Application& app, std::string_view window, CaptureStack& stack, std::string id) {
  auto dir = registered<ScreenshotDir>(app);
  if (!dir) return dir.error();
  auto library = registered<Library>(app);
  if (!library) return library.error();
  // Preparing comes before anything is posted, so an unknown id or unreadable file is answered
  // from this thread and the main thread gets no work.
  auto drag = screenshots::prepare_capture_drag(stack, (*dir)->path, **library, id);
  if (!drag) return drag.error();
  auto started = std::make_shared<std::promise<common::Result<void>>>();
  auto outcome = started->get_future();
  // The closure owns its copy of the window label and the prepared drag, moved out of the Result,
  // and shares the promise. The application is held by reference. Setting the promise passes the
  // result of drag_file_out back to the thread waiting below.
  app.runtime().post_main([&app, label = std::string(window), drag = *std::move(drag), started] {
    started->set_value(app.windows().drag_file_out(label, drag.file, drag.image_png));
  });
  try {
    return outcome.get();
  } catch (const std::future_error&) {
    return common::AppError::message("The drag could not start: the application is closing");
  }
}

}  // namespace

// In a row, the entries after the function pointer follow the order of that function's parameters.
// For rename_screenshot, application, dir, path and "title" fill app, dir, path and title.
// Changing a wrapper's signature means changing its row too.
std::vector<CommandSpec> screenshot_commands() {
  constexpr auto dir = state<ScreenshotDir>("ScreenshotDir");
  constexpr auto services = service<CaptureServices>("CaptureServices");
  const auto path = arg<std::string>("path");
  std::vector<CommandSpec> rows;
  // Marked as blocking work, like listing and saving, while the other three rows are bound in
  // place.
  rows.push_back(task("take_screenshot", &take_screenshot, application, dir,
                      optional_arg<settings::CaptureSource>("source"), arg<std::string>("name"))
                     .blocking());
  rows.push_back(task("list_screenshots", &list_screenshots, dir).blocking());
  rows.push_back(in_place("rename_screenshot", &rename_screenshot, application, dir, path, arg<std::string>("title")));
  rows.push_back(in_place("delete_screenshot", &delete_screenshot, application, dir, path));
  rows.push_back(in_place("copy_screenshot", &copy_screenshot, dir, services, path));
  rows.push_back(task("save_screenshot", &save_screenshot, dir, services, path).blocking());
  return rows;
}

// The quoted argument names are the keys callers send, so renaming one breaks them even though the
// code still compiles.
std::vector<CommandSpec> capture_stack_commands() {
  constexpr auto stack = state<CaptureStack>("CaptureStack");
  constexpr auto library = state<Library>("Library");
  const auto id = arg<std::string>("id");
  std::vector<CommandSpec> rows;
  // Bound straight to the screenshots function: reading the view, like reading the settings
  // further down, needs no desktop and so no wrapper.
  rows.push_back(in_place("capture_stack_view", &screenshots::capture_stack_view, stack));
  rows.push_back(in_place("set_capture_stack_size", &set_stack_size, application, stack, arg<double>("height")));
  rows.push_back(
      in_place("set_capture_stack_collapsed", &set_stack_collapsed, application, stack, arg<bool>("collapsed")));
  rows.push_back(in_place("close_capture_card", &close_card, application, stack, id));
  rows.push_back(in_place("pin_capture_card", &pin_card, application, stack, id, arg<bool>("pinned")));
  rows.push_back(
      in_place("capture_gif_ready", &gif_ready, application, stack, library, id, optional_arg<std::string>("path")));
  rows.push_back(in_place("capture_stack_settings", &screenshots::capture_stack_settings, stack));
  rows.push_back(in_place("save_capture_stack_settings", &save_stack_settings, application, stack,
                          arg<settings::StackSettings>("settings")));
  // The row names the application and not the stack, which lets recent_captures look the stack up
  // itself and answer with an empty list when there is none.
  rows.push_back(in_place("recent_captures", &recent_captures, application));
  rows.push_back(in_place("reopen_capture", &reopen_capture, application, id));
  // The wrapper looks up the stack on its own, so the row supplies just the application, the
  // library and the three strings.
  rows.push_back(in_place("show_recording_card", &show_recording_card, application, library,
                          arg<std::string>("projectId"), arg<std::string>("path"), arg<std::string>("kind")));
  rows.push_back(
      in_place("show_project_card", &show_project_card, application, library, arg<std::string>("projectId")));
  // This must stay off the main thread: drag_capture waits for a closure that the main thread
  // runs, and waiting there would block the very thread that has to answer.
  rows.push_back(task("drag_capture", &drag_capture, application, calling_window, stack, id).blocking());
  return rows;
}

}  // namespace vantorix::app::commands
