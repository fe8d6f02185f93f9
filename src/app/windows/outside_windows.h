#pragma once

#include "app/web_shell/window_tokens.h"
#include "common/guarded.h"
#include "common/result.h"
#include "context/permission_authority.h"

#include <map>
#include <string>
#include <string_view>

namespace vantorix::app {

// A window that shows an outside web application (the sign-in window) rather than the
// interface. Its pages reach the core only through the host's page bridge, with the window's own
// token and the capability added for their address; its own website data store keeps their
// cookies apart from the interface's.
struct OutsideWindowRecord {
  std::string label;
  std::string url;
  std::string title;
  double width = 0;
  double height = 0;
  bool visible = false;
  // Runs at the start of every page of the main frame.
  std::string init_script;
  std::string command_token;
};

// The desktop's side of outside windows: the desktop host shows them in web views of their own,
// the headless host writes each act to its log.
// Main thread only.
class OutsidePageHost {
 public:
  virtual ~OutsidePageHost() = default;
  // `op`: "create", "show", "hide", "focus" or "destroy".
  virtual void outside_window_changed(std::string_view op, const OutsideWindowRecord& window) = 0;
  // Queues script text for the window's page; nothing waits for its result.
  virtual void evaluate_script(std::string_view label, std::string_view script) = 0;
  // Removes every kind of website data, of any age, from the window's own data store.
  virtual void remove_website_data(std::string_view label) = 0;
};

// The outside windows of the run, kept as managed state. Operations on a label without such a
// window fail with "No window labelled {label}".
// Main thread only.
class OutsideWindows {
 public:
  // Registered without an outer lock: every caller is on the main thread.
  using synchronisation = common::SynchronisesItself;

  // `host`, `tokens` and `permissions` live for the whole run (run() owns them).
  OutsideWindows(OutsidePageHost& host, web_shell::WindowTokens& tokens, context::PermissionAuthority& permissions)
      : host_(&host), tokens_(&tokens), permissions_(&permissions) {}

  // Adds the capability, gives the window a token and shows it (or keeps it hidden); fails when
  // the label is taken or the capability names an unknown permission.
  common::Result<void> create(OutsideWindowRecord window, const context::Capability& capability);
  bool exists(std::string_view label) const { return windows_.contains(label); }
  common::Result<void> show(std::string_view label);
  common::Result<void> hide(std::string_view label);
  common::Result<void> focus(std::string_view label);
  // Closes the window for good: its token stops working.
  common::Result<void> destroy(std::string_view label);
  common::Result<void> evaluate_script(std::string_view label, std::string_view script);
  common::Result<void> remove_website_data(std::string_view label);

 private:
  common::Result<OutsideWindowRecord*> find(std::string_view label);

  OutsidePageHost* host_;
  web_shell::WindowTokens* tokens_;
  context::PermissionAuthority* permissions_;
  std::map<std::string, OutsideWindowRecord, std::less<>> windows_;
};

}  // namespace vantorix::app
