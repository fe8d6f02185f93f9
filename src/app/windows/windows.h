#pragma once

#include "app/web_shell/window_tokens.h"
#include "app/windows/host.h"
#include "common/result.h"
#include "context/window_config.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace vantorix::app {

inline constexpr std::string_view kMainWindow = "main";

// The application's windows as records: each has a token of its own and an address on the
// loopback server, and every change goes to the host.
// Main thread only.
class Windows {
 public:
  // `host` and `tokens` outlive the windows (the application owns them for the whole run).
  Windows(Host& host, web_shell::WindowTokens& tokens, std::uint16_t port) : host_(host), tokens_(tokens), port_(port) {}

  // Creates the window with fresh secrets in its address; fails when the label is taken.
  common::Result<void> create(context::WindowConfig config);
  // Fails with "No window labelled {label}" when there is none.
  common::Result<void> show(std::string_view label);
  common::Result<void> hide(std::string_view label);
  // Brings the window to the front with the keyboard focus.
  common::Result<void> focus(std::string_view label);
  // The desktop asks to close a window: the main window is only hidden, any other is destroyed.
  common::Result<void> close_requested(std::string_view label);

  bool exists(std::string_view label) const { return windows_.contains(label); }
  bool any_visible() const;
  // The address of the window's page, none when there is no such window.
  const std::string* url_of(std::string_view label) const;

 private:
  common::Result<WindowRecord*> find(std::string_view label);
  common::Result<void> set_visible(std::string_view label, bool visible);

  Host& host_;
  web_shell::WindowTokens& tokens_;
  std::uint16_t port_;
  std::map<std::string, WindowRecord, std::less<>> windows_;
};

}  // namespace vantorix::app
