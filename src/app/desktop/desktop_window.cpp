#include "app/desktop/desktop_window.h"

#include "app/desktop/window_outline.h"
#include "app/desktop/window_placement.h"
#include "platform/clipboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::desktop {

namespace {

// The schemes handed to the desktop's default application; anything else goes nowhere.
constexpr std::string_view kExternalSchemes[] = {"http:", "https:", "mailto:", "tel:"};

bool is_external_scheme(std::string_view address) {
  for (std::string_view scheme : kExternalSchemes) {
    if (address.size() >= scheme.size() && g_ascii_strncasecmp(address.data(), scheme.data(), scheme.size()) == 0) {
      return true;
    }
  }
  return false;
}

constexpr const char* kUriListTarget = "text/uri-list";

// The script world in which the host asks a page about itself, apart from the page's own scripts.
constexpr const char* kHostWorld = "vantorix-host";

// Answers once the page's root (the interface's #root, else the body) holds an element, the root
// element carries the attribute `mark` when one is named (the interface sets it once its views'
// handlers are in place), and its fonts are loaded. It runs while the window is off screen: no
// animation frame is awaited, as a hidden view draws none, and the host bounds the wait itself, as
// a hidden page's timers lag.
constexpr const char* kFirstContentScript = R"JS(
const root = () => document.getElementById('root') ?? document.body;
const drawn = () => root() !== null && root().childElementCount > 0 &&
  (mark === '' || document.documentElement.hasAttribute(mark));
await new Promise((done) => {
  if (drawn()) { done(); return; }
  const observer = new MutationObserver(() => {
    if (!drawn()) return;
    observer.disconnect();
    done();
  });
  observer.observe(document, { childList: true, subtree: true, attributes: mark !== '', attributeFilter: mark === '' ? undefined : [mark] });
});
if (document.fonts) await document.fonts.ready;
return true;
)JS";

// How long after its page loaded a window waits for the page's content before it shows anyway.
constexpr guint kFirstContentLimitMs = 3000;

// How many more times a window shown elsewhere than asked is asked to go there, before the
// desktop's place is taken as the window's.
constexpr int kPlaceAttempts = 3;

// Whether a drag from another application offers files (as a list of addresses).
bool offers_files(GdkDragContext* context) {
  const GdkAtom uri_list = gdk_atom_intern_static_string(kUriListTarget);
  for (GList* target = gdk_drag_context_list_targets(context); target != nullptr; target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list) return true;
  }
  return false;
}

// The local paths among a drop's addresses; others (web addresses) are left out.
std::vector<std::string> dropped_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr); path != nullptr) {
      paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
  return paths;
}

// An address as the log may show it: our pages carry the window's token in the query, and the
// standard error often ends in the session's journal.
std::string address_for_log(const char* address) {
  if (address == nullptr) return "no page";
  const std::string_view text(address);
  return std::string(text.substr(0, text.find_first_of("?#")));
}

void log_problem(const std::string& label, std::string_view what) {
  std::fprintf(stderr, "[desktop] window %s: %.*s\n", label.c_str(), static_cast<int>(what.size()), what.data());
}

}  // namespace

std::string origin_of(std::string_view address) {
  const auto scheme_end = address.find("://");
  if (scheme_end == std::string_view::npos) return {};
  const auto path = address.find_first_of("/?#", scheme_end + 3);
  return std::string(address.substr(0, path));
}

DesktopWindow::DesktopWindow(const WindowRecord& record, const WebViews& views, const WindowEvents& events)
    : DesktopWindow(record, views, events, views.create_view(), false) {}

DesktopWindow::DesktopWindow(const WindowRecord& record, const WebViews& views, const WindowEvents& events,
                             const std::string& init_script)
    : DesktopWindow(record, views, events, views.create_outside_view(init_script), true) {}

DesktopWindow::DesktopWindow(const WindowRecord& record, const WebViews& views, const WindowEvents& events,
                             WebKitWebView* view, bool has_page_bridge)
    : label_(record.config.label),
      origin_(origin_of(record.url)),
      views_(views),
      events_(events),
      window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)),
      view_(view),
      is_outside_page_(has_page_bridge),
      content_wait_(g_cancellable_new()),
      veil_(window_, view_, [this] { fits_frame_ = true; }) {
  gtk_window_set_role(GTK_WINDOW(window_), label_.c_str());
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "map-event", G_CALLBACK(on_map), this);
  g_signal_connect(window_, "realize", G_CALLBACK(on_realize), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "permission-request", G_CALLBACK(on_permission_request), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
  g_signal_connect(view_, "load-failed", G_CALLBACK(on_load_failed), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
  if (has_page_bridge) {
    const std::string signal = std::string("script-message-received::") + kPageBridgeHandler;
    g_signal_connect(webkit_web_view_get_user_content_manager(view_), signal.c_str(), G_CALLBACK(on_page_message),
                     this);
  }
  // Files dragged in from other applications go to the page as paths; other drags (text, links,
  // within the page) stay the web view's.
  g_signal_connect(view_, "drag-motion", G_CALLBACK(on_drag_motion), this);
  g_signal_connect(view_, "drag-leave", G_CALLBACK(on_drag_leave), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(on_drag_drop), this);
  g_signal_connect(view_, "drag-data-received", G_CALLBACK(on_drag_data_received), this);
  g_signal_connect(window_, "drag-data-get", G_CALLBACK(on_drag_data_get), this);
  if (record.config.transparent) make_transparent(record.config);
  apply(record);
  gtk_widget_show(GTK_WIDGET(view_));
  webkit_web_view_load_uri(view_, record.url.c_str());
  if (record.config.visible) show(record.config.focus);
}

DesktopWindow::~DesktopWindow() {
  if (content_limit_ != 0) g_source_remove(content_limit_);
  g_cancellable_cancel(content_wait_);
  g_object_unref(content_wait_);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(window_);
}

void DesktopWindow::apply(const WindowRecord& record) {
  const auto& c = record.config;
  GtkWindow* window = GTK_WINDOW(window_);
  gtk_window_set_title(window, c.title.c_str());
  gtk_window_set_decorated(window, c.decorations ? TRUE : FALSE);
  // X11 has one layer above ordinary windows: the levels the application sets (floating at
  // rest, raised) and always-on-top all sit in it, ordered within it by order_front().
  const bool is_above = c.always_on_top || (record.level && *record.level > 0);
  gtk_window_set_keep_above(window, is_above ? TRUE : FALSE);
  if (c.visible_on_all_workspaces) {
    gtk_window_stick(window);
  } else {
    gtk_window_unstick(window);
  }
  if (c.ignores_mouse != ignores_mouse_) {
    ignores_mouse_ = c.ignores_mouse;
    apply_input_shape();
  }
  gtk_window_set_focus_on_map(window, c.focus ? TRUE : FALSE);
  int width = std::max(1, static_cast<int>(c.width));
  int height = std::max(1, static_cast<int>(c.height));
  if (c.resizable && !(c.x && c.y)) {
    // GTK centres a window without a place on the monitor under the pointer, and without a
    // window manager nothing keeps it inside that monitor: it is made no larger than the work
    // area there (a 1440 x 900 main window ran off a 1366 x 767 screen).
    if (auto area = work_area_under_pointer(gtk_widget_get_display(window_))) {
      width = std::max(static_cast<int>(c.min_width.value_or(1)), std::min(width, static_cast<int>(area->width)));
      height = std::max(static_cast<int>(c.min_height.value_or(1)), std::min(height, static_cast<int>(area->height)));
    }
  }
  // The size comes from the record alone: GTK would keep a window at least as large as its web
  // view asks, and a window it knows as not resizable never shrinks below the largest size it
  // was given (a bar resized to 72 px high stayed 200). So GTK always sees a resizable window,
  // and a window the user must not resize gets the record's size as its least and its largest,
  // which the window manager honours as well.
  gtk_widget_set_size_request(GTK_WIDGET(view_), 1, 1);
  GdkGeometry hints{};
  if (c.resizable) {
    hints.min_width = std::max(1, static_cast<int>(c.min_width.value_or(1)));
    hints.min_height = std::max(1, static_cast<int>(c.min_height.value_or(1)));
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  } else {
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    gtk_window_set_geometry_hints(window, nullptr, &hints,
                                  static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  }
  gtk_window_set_resizable(window, TRUE);
  gtk_window_set_default_size(window, width, height);
  gtk_window_resize(window, width, height);
  if (c.x && c.y) {
    platform::Rect place{*c.x, *c.y, static_cast<double>(width), static_cast<double>(height)};
    if (auto area = work_area_at(gtk_widget_get_display(window_), place.x + width / 2.0, place.y + height / 2.0)) {
      place = fitted_into(*area, place);
    }
    // A window manager places a window where the program asked only for a position it was
    // given before the window is mapped, or moves it there afterwards; both are asked for, and
    // settle_place() asks again while the window shows elsewhere.
    asked_place_ = AskedPlace{static_cast<int>(place.x), static_cast<int>(place.y), kPlaceAttempts};
    gtk_window_move(window, asked_place_->x, asked_place_->y);
  } else {
    asked_place_.reset();
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  }
}

void DesktopWindow::show(bool with_focus) {
  if (!has_content_) {
    pending_show_focus_ = with_focus;
    return;
  }
  show_now(with_focus);
}

void DesktopWindow::show_now(bool with_focus) {
  if (!gtk_widget_get_visible(window_)) veil_.cover();
  gtk_widget_show(window_);
  if (with_focus) gtk_window_present(GTK_WINDOW(window_));
}

void DesktopWindow::hide() {
  pending_show_focus_.reset();
  gtk_widget_hide(window_);
  veil_.lift();
}

void DesktopWindow::await_first_content() {
  // An outside page sets no mark: its content alone tells.
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "mark", "s", is_outside_page_ ? "" : kWindowReadyAttribute);
  webkit_web_view_call_async_javascript_function(view_, kFirstContentScript, -1, g_variant_dict_end(&arguments),
                                                 kHostWorld, nullptr, content_wait_, on_first_content, this);
  if (content_limit_ != 0) return;
  content_limit_ = g_timeout_add(
      kFirstContentLimitMs,
      +[](gpointer self) -> gboolean {
        auto* window = static_cast<DesktopWindow*>(self);
        window->content_limit_ = 0;
        log_problem(window->label_, "its page drew nothing in time; showing the window as it is");
        window->note_content();
        return G_SOURCE_REMOVE;
      },
      this);
}

void DesktopWindow::note_content() {
  if (content_limit_ != 0) {
    g_source_remove(content_limit_);
    content_limit_ = 0;
  }
  has_content_ = true;
  if (const auto focus = std::exchange(pending_show_focus_, std::nullopt)) show_now(*focus);
}

void DesktopWindow::on_first_content(GObject* view, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  JSCValue* answer = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (answer != nullptr) g_object_unref(answer);
  // Cancelled: the window is gone, and `self` with it.
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    g_error_free(error);
    return;
  }
  auto* window = static_cast<DesktopWindow*>(self);
  if (error != nullptr) {
    // A page that cannot answer (its web process ended) still gets its window shown.
    log_problem(window->label_, std::string("could not ask the page whether it drew: ") + error->message);
    g_error_free(error);
  }
  window->note_content();
}

void DesktopWindow::focus() {
  // Presenting maps the window: one still waiting for its page takes the focus when it shows.
  if (pending_show_focus_) {
    pending_show_focus_ = true;
    return;
  }
  gtk_window_present(GTK_WINDOW(window_));
}

void DesktopWindow::unminimise() { gtk_window_deiconify(GTK_WINDOW(window_)); }

void DesktopWindow::order_front() {
  // Only a window on screen has a place in the stack to change.
  if (GdkWindow* native = gtk_widget_get_window(window_); native != nullptr) gdk_window_raise(native);
}

void DesktopWindow::cover_display() {
  // The window manager keeps a full-screen window above its panels on that monitor alone; GTK
  // adds no workspace for it.
  gtk_window_fullscreen(GTK_WINDOW(window_));
}

void DesktopWindow::begin_move_drag() {
  if (gtk_widget_get_window(window_) == nullptr) return;
  // From here the user places the window.
  asked_place_.reset();
  GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(window_));
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return;
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // The press that began the drag went to the page; the window manager takes the pointer from here.
  gtk_window_begin_move_drag(GTK_WINDOW(window_), GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
}

common::Result<void> DesktopWindow::drag_file_out(const std::filesystem::path& file,
                                                  std::span<const std::uint8_t> image) {
  if (gtk_widget_get_window(window_) == nullptr) return common::AppError::message("the window is not on screen");
  const std::vector<std::filesystem::path> files{file};
  dragged_out_ = platform::file_uri_list(files);
  GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_uri_targets(targets, 0);
  // The press that began the gesture went to the page; the drag takes the pointer from here.
  GdkDragContext* context =
      gtk_drag_begin_with_coordinates(window_, targets, GDK_ACTION_COPY, GDK_BUTTON_PRIMARY, nullptr, -1, -1);
  gtk_target_list_unref(targets);
  if (context == nullptr) return common::AppError::message("the desktop did not start the drag");
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader != nullptr) {
    if (gdk_pixbuf_loader_write(loader, image.data(), image.size(), nullptr) != FALSE &&
        gdk_pixbuf_loader_close(loader, nullptr) != FALSE) {
      if (GdkPixbuf* picture = gdk_pixbuf_loader_get_pixbuf(loader); picture != nullptr) {
        gtk_drag_set_icon_pixbuf(context, picture, gdk_pixbuf_get_width(picture) / 2,
                                 gdk_pixbuf_get_height(picture) / 2);
      }
    }
    g_object_unref(loader);
  }
  return {};
}

void DesktopWindow::on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* selection, guint, guint,
                                     gpointer self) {
  const std::string& list = static_cast<DesktopWindow*>(self)->dragged_out_;
  gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                         reinterpret_cast<const guchar*>(list.data()), static_cast<gint>(list.size()));
}

void DesktopWindow::make_transparent(const context::WindowConfig& config) {
  // A window is clear only with a visual that has an alpha channel, chosen before it is shown,
  // and a web view that paints no background of its own. Without a compositing manager the X
  // server shows such a window's clear pixels as black, so it stays opaque and its page is told
  // to draw a background.
  webkit_web_view_set_settings(view_, views_.floating_settings());
  GdkScreen* screen = gtk_widget_get_screen(window_);
  GdkVisual* visual = gdk_screen_get_rgba_visual(screen);
  if (visual == nullptr || !gdk_screen_is_composited(screen)) {
    const std::string mark =
        std::string("document.documentElement.setAttribute('") + kOpaqueWindowAttribute + "', '');";
    WebKitUserScript* script = webkit_user_script_new(mark.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view_), script);
    webkit_user_script_unref(script);
    // Opaque, the window keeps only the outline of what its page draws, so that it covers no
    // more of what lies beneath than it would when clear.
    if (config.opaque_outline) {
      cairo_region_t* outline = outline_region(static_cast<int>(std::lround(config.width)),
                                               static_cast<int>(std::lround(config.height)), *config.opaque_outline);
      veil_.set_resting_shape(outline);
      cairo_region_destroy(outline);
    }
    return;
  }
  gtk_widget_set_visual(window_, visual);
  gtk_widget_set_app_paintable(window_, TRUE);
  const GdkRGBA clear{0, 0, 0, 0};
  webkit_web_view_set_background_color(view_, &clear);
}

void DesktopWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  if (event == WEBKIT_LOAD_FINISHED && !window->has_content_) window->await_first_content();
  if (event != WEBKIT_LOAD_COMMITTED) return;
  if (window->has_loaded_ && window->events_.page_loaded) window->events_.page_loaded(window->label_);
  window->has_loaded_ = true;
}

gboolean DesktopWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0 && window->events_.minimised_changed) {
    window->events_.minimised_changed(window->label_, (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0);
  }
  return FALSE;
}

gboolean DesktopWindow::on_drag_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  if (!offers_files(context)) return FALSE;
  const FileDropPhase phase = window->is_dragging_files_ ? FileDropPhase::Over : FileDropPhase::Enter;
  window->is_dragging_files_ = true;
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  if (window->events_.file_drop) window->events_.file_drop(window->label_, {phase, {}});
  return TRUE;
}

void DesktopWindow::on_drag_leave(GtkWidget*, GdkDragContext*, guint, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  if (!window->is_dragging_files_) return;
  window->is_dragging_files_ = false;
  if (window->events_.file_drop) window->events_.file_drop(window->label_, {FileDropPhase::Leave, {}});
}

gboolean DesktopWindow::on_drag_drop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  if (!offers_files(context)) return FALSE;
  // The paths come with the data, asked for now and answered by "drag-data-received".
  window->awaits_dropped_files_ = true;
  gtk_drag_get_data(view, context, gdk_atom_intern_static_string(kUriListTarget), time);
  return TRUE;
}

void DesktopWindow::on_drag_data_received(GtkWidget* view, GdkDragContext* context, gint, gint, GtkSelectionData* data,
                                          guint, guint time, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  if (!window->awaits_dropped_files_) return;
  window->awaits_dropped_files_ = false;
  window->is_dragging_files_ = false;
  // Ours alone: the web view would otherwise open the file in place of the page.
  g_signal_stop_emission_by_name(view, "drag-data-received");
  std::vector<std::string> paths = dropped_paths(data);
  gtk_drag_finish(context, paths.empty() ? FALSE : TRUE, FALSE, time);
  if (window->events_.file_drop) window->events_.file_drop(window->label_, {FileDropPhase::Drop, std::move(paths)});
}

gboolean DesktopWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  // The application decides: the main window only hides, others go. The label is copied, as
  // the handler may destroy this window.
  const std::string label = window->label_;
  window->events_.close_requested(label);
  return TRUE;
}

bool DesktopWindow::settle_place(int x, int y) {
  if (!asked_place_) return true;
  if (x == asked_place_->x && y == asked_place_->y) {
    asked_place_.reset();
    return true;
  }
  // Before it shows, GTK reports places of its own making; the window manager places it on map.
  if (!gtk_widget_get_mapped(window_)) return false;
  GdkWindow* native = gtk_widget_get_window(window_);
  if (asked_place_->attempts_left == 0 || native == nullptr) {
    asked_place_.reset();
    return true;
  }
  --asked_place_->attempts_left;
  // GTK sends no request for the place it asked for last, though the window is not there; the
  // window's own request reaches the window manager whatever GTK remembers.
  gdk_window_move(native, asked_place_->x, asked_place_->y);
  return false;
}

gboolean DesktopWindow::on_map(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  int x = 0;
  int y = 0;
  gtk_window_get_position(GTK_WINDOW(window->window_), &x, &y);
  (void)window->settle_place(x, y);  // a place the window keeps is reported by its configure event
  return FALSE;
}

void DesktopWindow::fit_frame() {
  GdkWindow* native = gtk_widget_get_window(window_);
  if (native == nullptr) return;
  GdkRectangle frame{};
  gdk_window_get_frame_extents(native, &frame);
  const int width = gdk_window_get_width(native);
  const int height = gdk_window_get_height(native);
  // The window manager has not framed the window yet: its next configure event tells.
  if (frame.width == width && frame.height == height) return;
  fits_frame_ = false;
  const auto area = work_area_at(gtk_widget_get_display(window_), frame.x + frame.width / 2.0,
                                 frame.y + frame.height / 2.0);
  if (!area) return;
  const auto fitted = framed_fit(*area, {{static_cast<double>(frame.x), static_cast<double>(frame.y),
                                          static_cast<double>(frame.width), static_cast<double>(frame.height)},
                                         static_cast<double>(width),
                                         static_cast<double>(height)});
  if (!fitted) return;
  gtk_window_resize(GTK_WINDOW(window_), static_cast<int>(fitted->client_width),
                    static_cast<int>(fitted->client_height));
  gtk_window_move(GTK_WINDOW(window_), static_cast<int>(fitted->frame.x), static_cast<int>(fitted->frame.y));
}

gboolean DesktopWindow::on_configure(GtkWidget*, GdkEventConfigure*, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  // Its decorations came back after the window manager had fitted it without them.
  if (window->fits_frame_) window->fit_frame();
  int x = 0;
  int y = 0;
  gtk_window_get_position(GTK_WINDOW(window->window_), &x, &y);
  if (!window->settle_place(x, y)) return FALSE;
  if (x != window->last_x_ || y != window->last_y_) {
    window->last_x_ = x;
    window->last_y_ = y;
    if (window->events_.moved) window->events_.moved(window->label_, x, y);
  }
  return FALSE;
}

void DesktopWindow::on_realize(GtkWidget*, gpointer self) { static_cast<DesktopWindow*>(self)->apply_input_shape(); }

void DesktopWindow::apply_input_shape() {
  // Only a realised window has an input shape; on_realize applies it once there is one.
  if (!gtk_widget_get_realized(window_)) return;
  if (!ignores_mouse_) {
    gtk_widget_input_shape_combine_region(window_, nullptr);
    return;
  }
  cairo_region_t* nothing = cairo_region_create();
  gtk_widget_input_shape_combine_region(window_, nothing);
  cairo_region_destroy(nothing);
}

gboolean DesktopWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                         gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool same_origin = !window->origin_.empty() && is_same_origin(address, window->origin_);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && same_origin) return FALSE;
  // Off the window's origin, or a new window: the desktop's application for the address when
  // the user asked for it with a link of an allowed scheme, else nowhere.
  const bool by_user = webkit_navigation_action_is_user_gesture(action) ||
                       webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  if (by_user && is_external_scheme(address) && !same_origin) window->events_.open_externally(address);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

gboolean DesktopWindow::on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  const char* address = webkit_web_view_get_uri(view);
  const bool ours = address != nullptr && is_same_origin(address, window->views_.origin());
  const bool media =
      WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) || WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request);
  if (ours && media) {
    webkit_permission_request_allow(request);
  } else {
    log_problem(window->label_, "refused a permission request from " + address_for_log(address));
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

void DesktopWindow::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                              gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  log_problem(window->label_, reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                                  ? "its web process ran out of memory; reloading"
                                  : "its web process ended; reloading");
  webkit_web_view_reload(view);
}

gboolean DesktopWindow::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* address, GError* error, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  // A navigation this window refused ends as a cancelled load; that is no problem.
  if (!g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) &&
      !g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
    log_problem(window->label_, "could not load " + address_for_log(address) + ": " + error->message);
  }
  return FALSE;
}

}  // namespace vantorix::app::desktop

namespace vantorix::app::desktop {

void DesktopWindow::on_page_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* window = static_cast<DesktopWindow*>(self);
  if (!window->events_.page_call) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  const char* page = webkit_web_view_get_uri(window->view_);
  window->events_.page_call(window->label_, page == nullptr ? std::string() : std::string(page), text);
  g_free(text);
}

void DesktopWindow::evaluate(std::string_view script) {
  webkit_web_view_evaluate_javascript(view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

void DesktopWindow::remove_website_data() {
  WebKitWebsiteDataManager* manager = webkit_web_view_get_website_data_manager(view_);
  webkit_website_data_manager_clear(manager, WEBKIT_WEBSITE_DATA_ALL, 0, nullptr, nullptr, nullptr);
}

}  // namespace vantorix::app::desktop
