#pragma once

#include "app/desktop/paint_veil.h"
#include "app/desktop/web_views.h"
#include "app/windows/file_drop.h"
#include "app/windows/host.h"
#include "common/result.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantorix::app::desktop {

// What a window tells the host.
struct WindowEvents {
  // The user (or the window manager) asked to close the window.
  std::function<void(const std::string& label)> close_requested;
  // An address off the window's origin that a link click or a new window asked for, to hand to
  // the desktop's default application when its scheme allows it.
  std::function<void(const std::string& address)> open_externally;
  // The window's page began to load anew (after its first load).
  std::function<void(const std::string& label)> page_loaded;
  // The user minimised the window or restored it.
  std::function<void(const std::string& label, bool is_minimised)> minimised_changed;
  // Files from another application are dragged over the window or dropped on it.
  std::function<void(const std::string& label, const FileDrop& drop)> file_drop;
  // An outside page's message to the core ({"command","args"} as JSON text), with the address of
  // the page that sent it.
  std::function<void(const std::string& label, const std::string& page_url, const std::string& message)> page_call;
  // The window now stands at (x, y), after a drag by the user or a move of the window manager.
  std::function<void(const std::string& label, double x, double y)> moved;
};

// One window of the application on the desktop: a GTK window holding one web view that loads
// the window record's address. The view may only navigate within the address's origin; only
// the application's own origin gets the camera and microphone. A web process that ends is
// restarted by reloading the page.
// Main thread only.
class DesktopWindow {
 public:
  // `views` and `events` outlive the window (the host owns them).
  DesktopWindow(const WindowRecord& record, const WebViews& views, const WindowEvents& events);
  // A window of an outside web application: a view of the outside context with the page
  // bridge and `init_script`; its pages' messages go to `events.page_call`.
  DesktopWindow(const WindowRecord& record, const WebViews& views, const WindowEvents& events,
                const std::string& init_script);
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;
  ~DesktopWindow();

  // Takes the record's title, size, minimum size, place, decorations, level and workspaces. A
  // window with a place lands inside the work area of the monitor it is placed on; a window that
  // is not resizable keeps exactly the record's size. Transparency is fixed when the window is
  // made: without a compositing manager a transparent window is opaque, and its page is told so
  // by the attribute kOpaqueWindowAttribute on its root element.
  void apply(const WindowRecord& record);
  // Puts the window on screen once its page has its first content and, for the application's own
  // pages, marked itself ready (kWindowReadyAttribute), at most a few seconds after the page
  // loaded; lets it be seen once the page painted there, so that no empty window shows meanwhile
  // and no key given to the window is lost before the page listens.
  void show(bool with_focus);
  void hide();
  void focus();
  void unminimise();
  // Raises the window within its layer without giving it the focus.
  void order_front();
  // Covers the monitor the window is on, above the desktop's panels.
  void cover_display();
  // Queues script text for the page; its result is not read.
  void evaluate(std::string_view script);
  // Clears every kind of website data of the view's own data store.
  void remove_website_data();
  // The window manager moves the window with the pointer until the primary button is released.
  void begin_move_drag();
  // Starts a drag of the file out of the window, carried on by the held primary button, with the
  // PNG `image` under the pointer; the drop target copies the file. Fails with the reason.
  common::Result<void> drag_file_out(const std::filesystem::path& file, std::span<const std::uint8_t> image);

 private:
  DesktopWindow(const WindowRecord& record, const WebViews& views, const WindowEvents& events, WebKitWebView* view,
                bool has_page_bridge);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static gboolean on_map(GtkWidget*, GdkEvent*, gpointer self);
  // Whether the window's place (x, y) is its own from now on: true once the window reached the
  // place last asked for, or the desktop kept it elsewhere after a few more requests.
  bool settle_place(int x, int y);
  static void on_realize(GtkWidget*, gpointer self);
  // Lets clicks pass through the window, or catches them again.
  void apply_input_shape();
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
  static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest*, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);
  static void on_page_message(WebKitUserContentManager*, WebKitJavascriptResult*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);
  static gboolean on_drag_motion(GtkWidget*, GdkDragContext*, gint, gint, guint time, gpointer self);
  static void on_drag_leave(GtkWidget*, GdkDragContext*, guint, gpointer self);
  static gboolean on_drag_drop(GtkWidget*, GdkDragContext*, gint, gint, guint time, gpointer self);
  // Hands the file of a drag out of the window to where it is dropped.
  static void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData*, guint, guint time, gpointer self);
  static void on_drag_data_received(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*, guint, guint time,
                                    gpointer self);
  void make_transparent(const context::WindowConfig& config);
  // Brings the window manager's frame inside the work area, shrinking the window as little as
  // needed, once the frame is known.
  void fit_frame();
  void show_now(bool with_focus);
  // Asks the loaded page to answer once it has content; shows a window that waits for it then.
  void await_first_content();
  static void on_first_content(GObject* view, GAsyncResult* result, gpointer self);
  // The page has content (or no longer gets the time to draw it): a waiting show happens now.
  void note_content();

  std::string label_;
  std::string origin_;  // of the window's own address
  const WebViews& views_;
  const WindowEvents& events_;
  GtkWidget* window_;
  WebKitWebView* view_;  // owned by the window
  // The view shows an outside web application, which marks nothing when it is ready.
  bool is_outside_page_;
  bool has_loaded_ = false;
  bool has_content_ = false;
  // show() came before the page had content: whether to focus the window when it shows.
  std::optional<bool> pending_show_focus_;
  // Ends the wait for the page's content when the window goes first.
  GCancellable* content_wait_;
  // The GLib source that ends the wait for the page's content; 0 when none runs.
  guint content_limit_ = 0;
  PaintVeil veil_;
  // A drag of files is over the view; its paths were asked for on the drop.
  bool is_dragging_files_ = false;
  bool awaits_dropped_files_ = false;
  bool ignores_mouse_ = false;
  // The window got its decorations back after showing without them; the frame is fitted on the
  // next configure event that knows it.
  bool fits_frame_ = false;
  // The address list of the file being dragged out of the window.
  std::string dragged_out_;
  // The place the host asked for last, until the window is seen there. A window manager places a
  // window that maps by its own rules (openbox did so now and then for the undecorated recorder
  // bar), and configure events may still carry an older place; meanwhile the host asks again,
  // `attempts_left` more times, and reports no move, as none was the user's.
  struct AskedPlace {
    int x = 0;
    int y = 0;
    int attempts_left = 0;
  };
  std::optional<AskedPlace> asked_place_;
  // Where the window was last seen, so that a resize alone is not reported as a move.
  int last_x_ = -1;
  int last_y_ = -1;
};

// The attribute on the page's root element that says its window cannot be transparent (the
// desktop has no compositing manager), so the page draws an opaque background.
inline constexpr const char* kOpaqueWindowAttribute = "data-opaque-window";

// The attribute that the application's own page sets on its root element once its views are
// mounted with their handlers in place; its window shows only then.
inline constexpr const char* kWindowReadyAttribute = "data-window-ready";

// "scheme://host[:port]" of an absolute address, empty when it has none.
std::string origin_of(std::string_view address);

}  // namespace vantorix::app::desktop
