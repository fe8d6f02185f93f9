#include "app/windows/windows.h"

namespace vantorix::app {
namespace {

common::AppError no_window(std::string_view label) {
  return common::AppError::message("No window labelled " + std::string(label));
}

}  // namespace

common::Result<void> Windows::create(context::WindowConfig config) {
  if (windows_.contains(config.label))
    return common::AppError::message("A window labelled " + config.label + " exists");
  const web_shell::WindowSecrets secrets = tokens_.issue(config.label);
  std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/?" +
                    std::string(web_shell::kCommandTokenParameter) + "=" + secrets.command + "&" +
                    std::string(web_shell::kFileTokenParameter) + "=" + secrets.file_reads;
  if (!config.fragment.empty()) url += "#" + config.fragment;
  const std::string label = config.label;
  auto& record = windows_[label] = WindowRecord{std::move(config), std::move(url)};
  host_.window_changed("create", record);
  return {};
}

common::Result<WindowRecord*> Windows::find(std::string_view label) {
  auto it = windows_.find(label);
  if (it == windows_.end()) return no_window(label);
  return &it->second;
}

common::Result<void> Windows::set_visible(std::string_view label, bool visible) {
  auto window = find(label);
  if (!window) return window.error();
  (*window)->config.visible = visible;
  host_.window_changed(visible ? "show" : "hide", **window);
  return {};
}

common::Result<void> Windows::show(std::string_view label) { return set_visible(label, true); }
common::Result<void> Windows::hide(std::string_view label) { return set_visible(label, false); }

common::Result<void> Windows::focus(std::string_view label) {
  auto window = find(label);
  if (!window) return window.error();
  host_.window_changed("focus", **window);
  return {};
}

common::Result<void> Windows::close_requested(std::string_view label) {
  if (label == kMainWindow) return hide(label);
  auto window = find(label);
  if (!window) return window.error();
  host_.window_changed("destroy", **window);
  tokens_.revoke(label);
  windows_.erase(windows_.find(label));
  return {};
}

bool Windows::any_visible() const {
  for (const auto& [label, window] : windows_) {
    if (window.config.visible) return true;
  }
  return false;
}

const std::string* Windows::url_of(std::string_view label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : &it->second.url;
}

}  // namespace vantorix::app
