#pragma once

#include "app/web_shell/window_tokens.h"
#include "app/windows/host.h"
#include "common/result.h"
#include "context/window_config.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::app {

inline constexpr std::string_view kMainWindow = "main";

// A window's outer frame in points of the global display space (y downwards).
struct WindowFrame {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// The application's windows as records: each has a token of its own and an address on the
// loopback server, and every change goes to the host. Operations on a label that has no window
// fail with "No window labelled {label}".
// Main thread only.
class Windows {
 public:
  // `host` and `tokens` outlive the windows (the application owns them for the whole run).
  Windows(Host& host, web_shell::WindowTokens& tokens, std::uint16_t port)
      : host_(host), tokens_(tokens), port_(port) {}

  // Creates the window with fresh secrets in its address; fails when the label is taken.
  common::Result<void> create(context::WindowConfig config);
  common::Result<void> show(std::string_view label);
  common::Result<void> hide(std::string_view label);
  // Brings the window to the front with the keyboard focus.
  common::Result<void> focus(std::string_view label);
  // Restores a window the user minimised; a window that is not minimised stays as it is.
  common::Result<void> unminimise(std::string_view label);
  // Closes the window for good: its page ends and its token stops working.
  common::Result<void> destroy(std::string_view label);
  // The native stacking level (see WindowRecord::level).
  common::Result<void> set_level(std::string_view label, int level);
  // Lets the window cover its display whole, the desktop's panels included, without giving it a
  // workspace of its own ("resize", the record's simple full screen set).
  common::Result<void> set_simple_full_screen(std::string_view label);
  // Raises the window to the front of its level without taking the focus from anyone.
  common::Result<void> order_front(std::string_view label);
  // Places the window's top-left corner, in points ("move").
  common::Result<void> set_position(std::string_view label, double x, double y);
  // Sets the window's inner size, in points ("resize").
  common::Result<void> set_size(std::string_view label, double width, double height);
  // Keeps the window above every ordinary window, or lets it be covered again ("always-on-top").
  common::Result<void> set_always_on_top(std::string_view label, bool on_top);
  // Whether showing the window gives it the keyboard focus ("takes-focus").
  common::Result<void> set_takes_focus(std::string_view label, bool takes_focus);
  // Lets clicks pass through the window, or catches them again ("ignore-mouse").
  common::Result<void> set_ignores_mouse(std::string_view label, bool ignores);
  // Starts dragging `file` out of the window with the PNG `image` under the pointer; fails with
  // the desktop's reason.
  common::Result<void> drag_file_out(std::string_view label, const std::filesystem::path& file,
                                     std::span<const std::uint8_t> image);
  // The window's frame; fails while the desktop has not told where the window is.
  common::Result<WindowFrame> frame(std::string_view label) const;

  // The desktop reports that the user minimised or restored the window; nothing goes back to it.
  void note_minimised(std::string_view label, bool is_minimised);
  // The desktop moved the window (the user dragged it): the record takes the new place and the
  // window's move handler runs. Nothing is sent back to the desktop. Unknown labels are ignored.
  void moved(std::string_view label, double x, double y);
  // Runs `handler` after each move of the window by the desktop; replaces an earlier handler and
  // goes with the window.
  void on_moved(std::string_view label, std::function<void()> handler);

  // Runs `handler` once the window is destroyed, whoever destroys it (the user closing it, its
  // page, the application); replaces an earlier handler. It runs after the window is gone, so
  // it may create or change other windows, and one of the same label.
  void on_destroyed(std::string_view label, std::function<void()> handler);

  bool exists(std::string_view label) const { return windows_.contains(label); }
  bool any_visible() const;
  // Whether a window other than `label` is visible.
  bool any_visible_besides(std::string_view label) const;
  // The labels of every window, in label order.
  std::vector<std::string> labels() const;
  // The window's record, none when there is no such window.
  const WindowRecord* find_record(std::string_view label) const;
  // The address of the window's page, none when there is no such window.
  const std::string* url_of(std::string_view label) const;
  // The desktop's primary monitor, none when the host shows none.
  std::optional<MonitorInfo> primary_monitor() const { return host_.primary_monitor(); }
  // The loopback origin the windows' pages are served from ("http://127.0.0.1:P").
  std::string origin() const;

 private:
  common::Result<WindowRecord*> find(std::string_view label);
  common::Result<void> set_visible(std::string_view label, bool visible);
  // Applies `change` to the window's record and tells the host `op`.
  common::Result<void> change(std::string_view label, std::string_view op,
                              const std::function<void(context::WindowConfig&)>& change);

  Host& host_;
  web_shell::WindowTokens& tokens_;
  std::uint16_t port_;
  std::map<std::string, WindowRecord, std::less<>> windows_;
  std::map<std::string, std::function<void()>, std::less<>> move_handlers_;
  std::map<std::string, std::function<void()>, std::less<>> destroy_handlers_;
};

}  // namespace vantorix::app
