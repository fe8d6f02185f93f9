#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

namespace vantorix::app::desktop {

// Keeps a window that has just been put on screen from showing anything until its web view has
// painted there. A web view that is off screen draws nothing, so a window mapped with its page
// loaded still shows its bare background until the first frame arrives (a second or more through
// software GL). Under the veil the window is mapped, so its view counts as visible and draws, but
// is not seen: fully clear where a compositing manager runs, else cut down to its top-left pixel
// and without a window manager's frame (a window manager draws the frame of a window it decorates
// whatever the window's shape); the frame comes back when the veil lifts.
// Main thread only.
class PaintVeil {
 public:
  // `window` (the view's top-level) and `view` outlive the veil. `redecorated` runs when the
  // window got its decorations back on lifting.
  PaintVeil(GtkWidget* window, WebKitWebView* view, std::function<void()> redecorated);
  PaintVeil(const PaintVeil&) = delete;
  PaintVeil& operator=(const PaintVeil&) = delete;
  ~PaintVeil();

  // Call just before the window maps; the veil lifts itself once the page painted a frame, or
  // after a limit when it does not.
  void cover();
  // Takes the veil away now (the window goes off screen, or the page painted).
  void lift();
  // The shape the window has whenever it is not covered (a copy is kept); null: the whole window.
  void set_resting_shape(const cairo_region_t* shape);

 private:
  static void on_painted(GObject* view, GAsyncResult* result, gpointer self);

  GtkWidget* window_;
  WebKitWebView* view_;
  std::function<void()> redecorated_;
  cairo_region_t* resting_shape_ = nullptr;
  // The window's decorations were taken away while covered.
  bool redecorates_ = false;
  // Ends the wait for the page's frame when the veil lifts first; null while not covered.
  GCancellable* wait_ = nullptr;
  // The GLib source that lifts a veil whose page does not paint in time; 0 when none runs.
  guint limit_ = 0;
};

}  // namespace vantorix::app::desktop
