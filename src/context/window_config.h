#pragma once

#include <optional>
#include <string>

namespace vantorix::context {

// Where a window's buttons sit, in points from the window's top-left corner.
struct WindowButtonsOffset {
  double x = 0;
  double y = 0;

  friend bool operator==(const WindowButtonsOffset&, const WindowButtonsOffset&) = default;
};

// The part of a window that shows: a rectangle inset from the window's edges by `inset` points,
// its corners rounded to `corner_radius` points (half its side: a disc).
struct WindowOutline {
  double inset = 0;
  double corner_radius = 0;

  friend bool operator==(const WindowOutline&, const WindowOutline&) = default;
};

// A window as the configuration declares it; sizes and positions in logical points.
struct WindowConfig {
  std::string label;
  // The page under the application's origin; the fragment (without "#") selects the view.
  std::string fragment;
  std::string title;
  double width = 0;
  double height = 0;
  std::optional<double> min_width;
  std::optional<double> min_height;
  // None: the desktop places the window.
  std::optional<double> x;
  std::optional<double> y;
  bool visible = false;
  bool resizable = true;
  bool decorations = true;
  bool always_on_top = false;
  bool focus = true;
  // The window and its web view's background are clear where the page draws nothing.
  bool transparent = false;
  // What shows of a transparent window that must be opaque (the desktop has no compositing
  // manager to draw its clear parts): none, all of it.
  std::optional<WindowOutline> opaque_outline;
  bool shadow = true;
  // Shown on every workspace of the desktop, not only the one it opened on.
  bool visible_on_all_workspaces = false;
  // Clicks pass through the window to what lies below.
  bool ignores_mouse = false;
  // A transparent title bar laid over the page, which then reaches the window's top edge, with
  // the window's buttons at `window_buttons` when given. A desktop whose windows have no such
  // title bar keeps its own and ignores both.
  bool title_bar_overlay = false;
  std::optional<WindowButtonsOffset> window_buttons;
  // A click on the window while the application is in the background acts at once, not only
  // bringing the application forward.
  bool accepts_first_mouse = false;
};

}  // namespace vantorix::context
