/*
 * Keeps the outside windows in a map by label and reports each act on them to the host. Creation
 * ties a window to a capability and a command token before the host hears of it. Later calls look
 * the label up first and return the lookup's error without reaching the host. Showing and hiding
 * update the record before the report, so the host reads the new state.
 */
#include "app/windows/outside_windows.h"

#include <utility>

namespace vantorix::app {

// The pointer leads into the map and stays valid until that entry is erased, even when others are
// added.
common::Result<OutsideWindowRecord*> OutsideWindows::find(std::string_view label) {
  auto found = windows_.find(label);
  if (found == windows_.end()) return common::AppError::message("No window labelled " + std::string(label));
  return &found->second;
}

common::Result<void> OutsideWindows::create(OutsideWindowRecord window, const context::Capability& capability) {
  if (windows_.contains(window.label))
    return common::AppError::message("A window labelled " + window.label + " exists");
  // A refused capability ends creation here, before a token is issued or a record stored.
  if (auto added = permissions_->add_capability(capability); !added) return added.error();
  // Replaces whatever command token the caller put in the record.
  window.command_token = tokens_->issue(window.label).command;
  const std::string label = window.label;
  // The host is given the stored record, since `window` has been moved from.
  const OutsideWindowRecord& stored = windows_[label] = std::move(window);
  host_->outside_window_changed("create", stored);
  return {};
}

common::Result<void> OutsideWindows::show(std::string_view label) {
  auto window = find(label);
  if (!window) return window.error();
  (*window)->visible = true;
  host_->outside_window_changed("show", **window);
  return {};
}

common::Result<void> OutsideWindows::hide(std::string_view label) {
  auto window = find(label);
  if (!window) return window.error();
  (*window)->visible = false;
  host_->outside_window_changed("hide", **window);
  return {};
}

common::Result<void> OutsideWindows::focus(std::string_view label) {
  auto window = find(label);
  if (!window) return window.error();
  // Leaves the record as it is: `visible` does not change with the focus.
  host_->outside_window_changed("focus", **window);
  return {};
}

common::Result<void> OutsideWindows::destroy(std::string_view label) {
  auto found = windows_.find(label);
  if (found == windows_.end()) return common::AppError::message("No window labelled " + std::string(label));
  // The host is told while the record still exists. Erasing comes last because it ends the
  // reference passed here, and `label` may itself view the record's text.
  host_->outside_window_changed("destroy", found->second);
  tokens_->revoke(label);
  windows_.erase(found);
  return {};
}

common::Result<void> OutsideWindows::evaluate_script(std::string_view label, std::string_view script) {
  if (auto window = find(label); !window) return window.error();
  // Success means that the script was handed to the host, not that it ran.
  host_->evaluate_script(label, script);
  return {};
}

common::Result<void> OutsideWindows::remove_website_data(std::string_view label) {
  if (auto window = find(label); !window) return window.error();
  host_->remove_website_data(label);
  return {};
}

}  // namespace vantorix::app
