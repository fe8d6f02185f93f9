#pragma once

#include "app/dispatch/command_reply.h"
#include "app/dispatch/command_spec.h"
#include "app/dispatch/command_table.h"
#include "app/dispatch/dispatcher.h"
#include "app/startup/application.h"
#include "app/startup/runtime.h"
#include "app/startup/state_registry.h"
#include "app/web_shell/asset_scope.h"
#include "app/web_shell/event_hub.h"
#include "app/web_shell/window_tokens.h"
#include "app/windows/host.h"
#include "app/windows/windows.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::test_support {

// The real dispatcher over a table of the given rows, as the web shell hands calls to it, with a
// host that shows nothing. Register the commands' state in states() before calling them.
class CommandHarness {
 public:
  explicit CommandHarness(std::vector<app::CommandSpec> rows);
  // As the application ends: the running commands first, then the states, while the event hub
  // and the windows that a state's own thread may still report to are there.
  ~CommandHarness();

  app::StateRegistry& states() { return *states_; }
  app::Application& application() { return app_; }
  app::web_shell::AssetScope& opened_folders() { return folders_; }
  app::Windows& windows() { return windows_; }
  app::web_shell::EventHub& events() { return events_; }

  // The changes of windows since the last take, as "op label", and with their records.
  std::vector<std::string> take_window_log();
  std::vector<std::pair<std::string, app::WindowRecord>> take_window_changes() {
    return std::exchange(host_.changes, {});
  }
  // The host's primary monitor; none at first.
  void set_primary_monitor(std::optional<app::MonitorInfo> monitor) { host_.monitor = monitor; }

  // The one reply of a call with a JSON argument object from window `label`; none when the
  // name is not served or no reply came within `reply_within`.
  std::optional<app::Reply> call(std::string name, std::string_view arguments, std::string label = "main",
                                 std::chrono::seconds reply_within = std::chrono::seconds(10));
  // The same for a raw-body call: the bytes, and the headers in the order given.
  std::optional<app::Reply> call_raw(std::string name, const std::vector<std::pair<std::string, std::string>>& headers,
                                     std::string bytes, std::string label = "main");

  // What the transport sends: the JSON reply, the bytes, or the failure text.
  static std::string text_of(const app::Reply& reply);
  static bool is_success(const app::Reply& reply);
  // The reply's text marked "!" when it is a failure, or "<no reply>" when none came.
  static std::string marked_text(const std::optional<app::Reply>& reply);

 private:
  std::optional<app::Reply> dispatch(app::CommandRequest request,
                                     std::chrono::seconds reply_within = std::chrono::seconds(10));

  // Keeps every change of a window; shows a monitor when the test gives one.
  struct RecordingHost : app::Host {
    void window_changed(std::string_view op, const app::WindowRecord& window) override {
      changes.emplace_back(std::string(op), window);
    }
    std::optional<app::MonitorInfo> primary_monitor() const override { return monitor; }
    void exiting() override {}
    std::vector<std::pair<std::string, app::WindowRecord>> changes;
    std::optional<app::MonitorInfo> monitor;
  };

  std::optional<app::StateRegistry> states_{std::in_place};
  app::Runtime runtime_;
  RecordingHost host_;
  app::web_shell::WindowTokens tokens_;
  app::web_shell::EventHub events_;
  app::web_shell::AssetScope folders_;
  app::Windows windows_;
  app::Application app_;
  app::CommandTable table_;
  app::Dispatcher dispatcher_;
};

}  // namespace vantorix::test_support
