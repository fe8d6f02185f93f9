/*
 * Keeps the application's windows in a map by label and tells the host about changes to them by
 * operation name. Most setters update the record first and then pass the whole record on, so the
 * host reads the new values from it. Reports in the other direction, moved and note_minimised,
 * change the record without calling the host again. Questions such as frame and any_visible are
 * answered from the records alone. Tokens are issued on creation and revoked on destruction, and
 * the move and destroy handlers are kept by label beside the records.
 */
#include "app/windows/windows.h"

namespace vantorix::app {
namespace {

common::AppError no_window(std::string_view label) {
  return common::AppError::message("No window labelled " + std::string(label));
}

}  // namespace

// Windows::drag_file_out hands this error on to its caller unchanged.
common::Result<void> Host::drag_file_out(const WindowRecord&, const std::filesystem::path&,
                                         std::span<const std::uint8_t>) {
  return common::AppError::message("this desktop cannot drag files out of a window");
}

std::string Windows::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

common::Result<void> Windows::create(context::WindowConfig config) {
  // Refused before any tokens are issued, so the window that holds the label keeps its own.
  if (windows_.contains(config.label))
    return common::AppError::message("A window labelled " + config.label + " exists");
  const web_shell::WindowSecrets secrets = tokens_.issue(config.label);
  // The tokens travel in the query and the fragment comes last, after "#", because everything
  // behind that sign belongs to the fragment and is not sent with the request.
  std::string url = origin() + "/?" + std::string(web_shell::kCommandTokenParameter) + "=" + secrets.command + "&" +
                    std::string(web_shell::kFileTokenParameter) + "=" + secrets.file_reads;
  if (!config.fragment.empty()) url += "#" + config.fragment;
  // Copied because `config`, label included, is moved into the record by the next statement.
  const std::string label = config.label;
  auto& record = windows_[label] = WindowRecord{std::move(config), std::move(url), std::nullopt, false};
  host_.window_changed("create", record);
  return {};
}

// The pointer leads into windows_, so it must not be used after the window is destroyed.
common::Result<WindowRecord*> Windows::find(std::string_view label) {
  auto it = windows_.find(label);
  if (it == windows_.end()) return no_window(label);
  return &it->second;
}

// Shared path of the setters that only touch the configuration: an unknown label returns an error
// before `change` runs, and the host hears of the change after it is stored.
common::Result<void> Windows::change(std::string_view label, std::string_view op,
                                     const std::function<void(context::WindowConfig&)>& change) {
  auto window = find(label);
  if (!window) return window.error();
  change((*window)->config);
  host_.window_changed(op, **window);
  return {};
}

// Hiding keeps the record, tokens and handlers, which only destroy gives up. There is no test for
// an unchanged state, so a second show reaches the host again.
common::Result<void> Windows::set_visible(std::string_view label, bool visible) {
  auto window = find(label);
  if (!window) return window.error();
  (*window)->config.visible = visible;
  host_.window_changed(visible ? "show" : "hide", **window);
  return {};
}

common::Result<void> Windows::show(std::string_view label) { return set_visible(label, true); }
common::Result<void> Windows::hide(std::string_view label) { return set_visible(label, false); }

common::Result<void> Windows::drag_file_out(std::string_view label, const std::filesystem::path& file,
                                            std::span<const std::uint8_t> image) {
  auto window = find(label);
  if (!window) return window.error();
  return host_.drag_file_out(**window, file, image);
}

common::Result<void> Windows::focus(std::string_view label) {
  auto window = find(label);
  if (!window) return window.error();
  // Nothing is stored: config.focus says whether the window takes the focus, and set_takes_focus
  // sets it.
  host_.window_changed("focus", **window);
  return {};
}

common::Result<void> Windows::unminimise(std::string_view label) {
  auto window = find(label);
  if (!window) return window.error();
  // A window not marked as minimised succeeds without troubling the host.
  if (!(*window)->is_minimised) return {};
  (*window)->is_minimised = false;
  host_.window_changed("unminimise", **window);
  return {};
}

common::Result<void> Windows::destroy(std::string_view label_view) {
  // A copy: the caller's text may be the record's own label, which goes with the record.
  const std::string label(label_view);
  auto it = windows_.find(label);
  if (it == windows_.end()) return no_window(label);
  // The host is told while the record still exists, since it is handed that record.
  host_.window_changed("destroy", it->second);
  tokens_.revoke(label);
  windows_.erase(it);
  // Dropped before the destroy handler runs; otherwise a window reopened there under the same
  // label would lose the move handler it had just been given.
  if (auto handler = move_handlers_.find(label); handler != move_handlers_.end()) move_handlers_.erase(handler);
  if (auto handler = destroy_handlers_.find(label); handler != destroy_handlers_.end()) {
    // Taken out first: the handler may open a new window of this label and give it its own.
    const std::function<void()> run = std::move(handler->second);
    destroy_handlers_.erase(handler);
    // Runs last, when the label is free again and exists no longer finds the old window.
    run();
  }
  return {};
}

common::Result<void> Windows::set_level(std::string_view label, int level) {
  auto window = find(label);
  if (!window) return window.error();
  (*window)->level = level;
  host_.window_changed("level", **window);
  return {};
}

common::Result<void> Windows::set_simple_full_screen(std::string_view label) {
  auto window = find(label);
  if (!window) return window.error();
  (*window)->is_simple_full_screen = true;
  // Reported as a "resize" with the flag set on the record; the configured width and height keep
  // their values.
  host_.window_changed("resize", **window);
  return {};
}

common::Result<void> Windows::order_front(std::string_view label) {
  auto window = find(label);
  if (!window) return window.error();
  host_.window_changed("order-front", **window);
  return {};
}

// Does not run the move handler, which only moved does, so a move made by the application is not
// taken for the user's at this point.
common::Result<void> Windows::set_position(std::string_view label, double x, double y) {
  return change(label, "move", [&](context::WindowConfig& config) {
    config.x = x;
    config.y = y;
  });
}

common::Result<void> Windows::set_size(std::string_view label, double width, double height) {
  return change(label, "resize", [&](context::WindowConfig& config) {
    config.width = width;
    config.height = height;
  });
}

common::Result<void> Windows::set_always_on_top(std::string_view label, bool on_top) {
  return change(label, "always-on-top", [&](context::WindowConfig& config) { config.always_on_top = on_top; });
}

common::Result<void> Windows::set_takes_focus(std::string_view label, bool takes_focus) {
  return change(label, "takes-focus", [&](context::WindowConfig& config) { config.focus = takes_focus; });
}

common::Result<void> Windows::set_ignores_mouse(std::string_view label, bool ignores) {
  return change(label, "ignore-mouse", [&](context::WindowConfig& config) { config.ignores_mouse = ignores; });
}

common::Result<WindowFrame> Windows::frame(std::string_view label) const {
  const WindowRecord* window = find_record(label);
  if (window == nullptr) return no_window(label);
  const context::WindowConfig& config = window->config;
  // A window created without a position has no frame until set_position or moved supplies both
  // coordinates.
  if (!config.x || !config.y) return common::AppError::message("The place of window " + config.label + " is not known");
  return WindowFrame{*config.x, *config.y, config.width, config.height};
}

// A report about a window that is already gone is ignored.
void Windows::note_minimised(std::string_view label, bool is_minimised) {
  if (auto it = windows_.find(label); it != windows_.end()) it->second.is_minimised = is_minimised;
}

// Takes in a place the window already has, so it stores it without sending a "move" back to the
// host. The record is updated before the handler runs, so the handler can read the new place
// through frame.
void Windows::moved(std::string_view label, double x, double y) {
  auto window = find(label);
  if (!window) return;
  (*window)->config.x = x;
  (*window)->config.y = y;
  auto handler = move_handlers_.find(label);
  if (handler == move_handlers_.end()) return;
  // A copy: the handler may replace itself or destroy the window.
  const std::function<void()> run = handler->second;
  run();
}

// One handler per label: a second registration replaces the first. The label is not checked, so a
// handler can be stored before its window exists.
void Windows::on_destroyed(std::string_view label, std::function<void()> handler) {
  destroy_handlers_.insert_or_assign(std::string(label), std::move(handler));
}

void Windows::on_moved(std::string_view label, std::function<void()> handler) {
  move_handlers_.insert_or_assign(std::string(label), std::move(handler));
}

bool Windows::any_visible() const { return any_visible_besides({}); }

bool Windows::any_visible_besides(std::string_view label) const {
  for (const auto& [name, window] : windows_) {
    // Only the visible flag counts, so a minimised window that was not hidden is still visible
    // here.
    if (window.config.visible && name != label) return true;
  }
  return false;
}

// Returns copies, so a caller can destroy windows while walking the list, as close_recording_masks
// does.
std::vector<std::string> Windows::labels() const {
  std::vector<std::string> labels;
  labels.reserve(windows_.size());
  for (const auto& [label, window] : windows_) labels.push_back(label);
  return labels;
}

// The pointer is good only while the window exists; null means there is no such window.
const WindowRecord* Windows::find_record(std::string_view label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : &it->second;
}

// The URL contains the window's tokens in its query.
const std::string* Windows::url_of(std::string_view label) const {
  const WindowRecord* record = find_record(label);
  return record == nullptr ? nullptr : &record->url;
}

}  // namespace vantorix::app
