/*
 * Shows the application's windows on a Linux desktop with GTK and web views. open() prepares GTK
 * and the web views, then builds the host. Requests come in as an operation name and a window
 * record, and act on the DesktopWindow stored under that label. Events go the other way: windows
 * call window_events_, which passes them to receivers_ where one is set. Events and signals are
 * handled while run_main_loop() runs, and stop_main_loop() ends it.
 */
#include "app/desktop/desktop_host.h"

#include "app/desktop/software_painting.h"
#include "app/host/logged_clipboard.h"
#include "app/host/logged_global_shortcuts.h"
#include "app/host/logged_opener.h"
#include "app/host/logged_process_launcher.h"
#include "app/host/logged_tray.h"
#include "common/json/json.h"
#include "platform/linux/appindicator_tray.h"
#include "platform/linux/gio_opener.h"
#include "platform/linux/glib_process_launcher.h"
#include "platform/linux/gtk_clipboard.h"
#include "platform/linux/gtk_file_dialogs.h"
#include "platform/linux/unavailable_global_shortcuts.h"
#include "platform/linux/x11_global_shortcuts.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>

namespace vantorix::app::desktop {

namespace {

namespace json = common::json;

constexpr std::string_view kNoControl = "The desktop host has no control endpoint";
constexpr std::string_view kNoWaylandShortcuts = "Wayland gives applications no global shortcuts";

// The desktop's global shortcuts: X11 key grabs, none under Wayland.
std::shared_ptr<platform::GlobalShortcuts> desktop_shortcuts() {
  // Needs GTK to be initialised already, which open() makes sure of before it constructs the host.
  GdkDisplay* display = gdk_display_get_default();
  if (!GDK_IS_X11_DISPLAY(display)) {
    return std::make_shared<platform::linux::UnavailableGlobalShortcuts>(std::string(kNoWaylandShortcuts));
  }
  // Opened by the name of GDK's own display, so the key grabs land on the same X server as the
  // windows.
  auto x11 = platform::linux::X11GlobalShortcuts::open(gdk_display_get_name(display));
  if (!x11) {
    std::fprintf(stderr, "[desktop] no global shortcuts: %s\n", x11.error().display().c_str());
    return std::make_shared<platform::linux::UnavailableGlobalShortcuts>(x11.error().display());
  }
  return std::shared_ptr<platform::GlobalShortcuts>(std::move(*x11));
}

// Xlib calls this after its error handler returns: the display is gone for good.
void on_display_lost(Display*, void* host) {
  // The host pointer is the address of a std::function, which may be empty.
  auto* lost = static_cast<std::function<void()>*>(host);
  if (*lost) (*lost)();
  // Leaves without running destructors or atexit handlers, which could still try to talk to the
  // lost display.
  std::_Exit(0);
}

}  // namespace

common::Result<std::unique_ptr<DesktopHost>> DesktopHost::open(std::unique_ptr<platform::PrivateLineFile> log,
                                                               Runtime& runtime, const Folders& folders) {
  // These two come before GTK and the web views start, so their choices are in place by then.
  demote_faulty_media_elements();
  paint_on_processor_without_graphics_device();
  // Unlike gtk_init, which ends the process when there is no display, this returns false and lets
  // the caller report it.
  if (!gtk_init_check(nullptr, nullptr)) {
    return common::AppError::message("No display to open windows on (use --headless to run without one)");
  }
  auto views = WebViews::open(folders.web_data, folders.web_cache);
  if (!views) return views.error();
  return std::unique_ptr<DesktopHost>(
      new DesktopHost(HostLog(std::shared_ptr<platform::PrivateLineFile>(std::move(log))), runtime, std::move(*views),
                      folders.tray_images));
}

DesktopHost::DesktopHost(HostLog log, Runtime& runtime, WebViews views, const std::filesystem::path& tray_images)
    : log_(std::move(log)), queue_(runtime), views_(std::move(views)), loop_(g_main_loop_new(nullptr, FALSE)) {
  // The callbacks capture this, so the host must stay at one address; open() hands it out in a
  // unique_ptr. Those that forward to receivers_ look at it when they fire, so a receiver set
  // after construction is still reached and an empty one is skipped.
  window_events_.close_requested = [this](const std::string& label) {
    if (receivers_.close_window) [[maybe_unused]]
      auto closed = receivers_.close_window(label);
  };
  window_events_.moved = [this](const std::string& label, double x, double y) {
    if (receivers_.window_moved) receivers_.window_moved(label, x, y);
  };
  // Goes straight to the opener and not through a receiver. services_ is filled in further down,
  // before any event can arrive. A failure is only printed, as the page gets no answer.
  window_events_.open_externally = [this](const std::string& address) {
    if (auto opened = services_.opener->open_url(address); !opened) {
      std::fprintf(stderr, "[desktop] could not open %s: %s\n", address.c_str(), opened.error().display().c_str());
    }
  };
  window_events_.page_call = [this](const std::string& label, const std::string& page_url, const std::string& message) {
    if (receivers_.page_call) receivers_.page_call(label, page_url, message);
  };
  window_events_.page_loaded = [this](const std::string& label) {
    if (receivers_.page_loaded) receivers_.page_loaded(label);
  };
  window_events_.minimised_changed = [this](const std::string& label, bool is_minimised) {
    if (receivers_.minimised_changed) receivers_.minimised_changed(label, is_minimised);
  };
  window_events_.file_drop = [this](const std::string& label, const FileDrop& drop) {
    if (receivers_.file_drop) [[maybe_unused]]
      auto delivered = receivers_.file_drop(label, drop);
  };
  // Apart from the file dialogs, each service is wrapped so that its use is also written to the
  // host log.
  services_ = HostServices{
      std::make_shared<platform::linux::GtkFileDialogs>(),
      std::make_shared<LoggedGlobalShortcuts>(desktop_shortcuts(), log_),
      std::make_shared<LoggedTray>(std::make_shared<platform::linux::AppIndicatorTray>(tray_images), log_),
      std::make_shared<LoggedClipboard>(std::make_shared<platform::linux::GtkClipboard>(), log_),
      std::make_shared<LoggedProcessLauncher>(std::make_shared<platform::linux::GlibProcessLauncher>(), log_),
      std::make_shared<LoggedOpener>(std::make_shared<platform::linux::GioOpener>(), log_)};
  if (GdkDisplay* display = gdk_display_get_default(); GDK_IS_X11_DISPLAY(display)) {
    // GDK's own handler ends the process at once; ours leaves by the exit path.
    XSetIOErrorHandler([](Display*) { return 0; });
    // Passes the address of display_lost_, not its value: a function set later is the one that
    // gets called, and the member must still exist at that time.
    XSetIOErrorExitHandler(GDK_DISPLAY_XDISPLAY(display), on_display_lost, &display_lost_);
  }
}

// The windows go first, while the web views, callbacks and main loop they were built with still
// exist.
DesktopHost::~DesktopHost() {
  windows_.clear();
  g_main_loop_unref(loop_);
}

void DesktopHost::ready(std::uint16_t port, const std::string& control_token) { log_.ready(port, control_token); }

void DesktopHost::setup_done() { log_.setup_done(); }

// The log entry comes first, so an operation on an unknown label is recorded even though it then
// does nothing.
void DesktopHost::window_changed(std::string_view op, const WindowRecord& window) {
  log_.window(op, window);
  const std::string& label = window.config.label;
  auto it = windows_.find(label);
  if (op == "create") {
    // A second create under the same label replaces the window: the new one is built first, then
    // the assignment destroys the old one.
    windows_[label] = std::make_unique<DesktopWindow>(window, views_, window_events_);
    return;
  }
  if (it == windows_.end()) return;
  // Refers to the window that the map owns, so nothing may use it once the destroy branch has
  // erased the entry.
  DesktopWindow& shown = *it->second;
  if (op == "destroy") {
    windows_.erase(it);
  } else if (op == "show") {
    shown.show(window.config.focus);
  } else if (op == "hide") {
    shown.hide();
  } else if (op == "focus") {
    shown.focus();
  } else if (op == "unminimise") {
    shown.unminimise();
  } else if (op == "order-front") {
    shown.order_front();
  } else if (op == "resize" && window.is_simple_full_screen) {
    // Only a resize in simple full screen covers the display. A resize without that flag goes to
    // apply() with the whole record, as does any operation not named above.
    shown.cover_display();
  } else {
    shown.apply(window);
  }
}

// Copies the outside window's fields into an ordinary record, so that all operations but create
// can share window_changed(). Create stays separate because it alone needs the init script. Fields
// not copied keep the defaults of WindowRecord.
void DesktopHost::outside_window_changed(std::string_view op, const OutsideWindowRecord& window) {
  WindowRecord record;
  record.config.label = window.label;
  record.config.title = window.title;
  record.config.width = window.width;
  record.config.height = window.height;
  record.config.visible = window.visible;
  record.url = window.url;
  if (op == "create") {
    windows_[window.label] = std::make_unique<DesktopWindow>(record, views_, window_events_, window.init_script);
    return;
  }
  window_changed(op, record);
}

// A label with no window is ignored without an error, so a script sent to a window that has just
// closed is dropped.
void DesktopHost::evaluate_script(std::string_view label, std::string_view script) {
  if (auto it = windows_.find(label); it != windows_.end()) it->second->evaluate(script);
}

void DesktopHost::remove_website_data(std::string_view label) {
  if (auto it = windows_.find(label); it != windows_.end()) it->second->remove_website_data();
}

std::optional<MonitorInfo> DesktopHost::primary_monitor() const {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return std::nullopt;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // Many X11 setups name no primary monitor; the first one is then the main one.
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  // GDK gives points; the monitor's pixels are those times its scale.
  const int scale = gdk_monitor_get_scale_factor(monitor);
  // For example, a monitor of 1920 by 1080 points at x 1920 with scale 2 is reported at x 3840
  // with 3840 by 2160 pixels. The position is scaled by this monitor's own factor.
  return MonitorInfo{area.x * scale, area.y * scale, static_cast<std::uint32_t>(area.width * scale),
                     static_cast<std::uint32_t>(area.height * scale), static_cast<double>(scale)};
}

void DesktopHost::exiting() { log_.act("exit"); }

void DesktopHost::start_dragging(std::string_view label) {
  log_.window_act("start-dragging", label);
  if (auto it = windows_.find(label); it != windows_.end()) it->second->begin_move_drag();
}

common::Result<void> DesktopHost::drag_file_out(const WindowRecord& window, const std::filesystem::path& file,
                                                std::span<const std::uint8_t> image) {
  // Logged before the window is looked up, so the log also shows drags that end in the error
  // below.
  log_.file_drag(window.config.label, file, image);
  auto it = windows_.find(window.config.label);
  if (it == windows_.end()) return common::AppError::message("the window is not on screen");
  return it->second->drag_file_out(file, image);
}

// Answers before it returns, with status 404 and the message as a JSON string; the request itself
// is not looked at.
void DesktopHost::control(std::string, std::string, std::function<void(web_shell::ControlAnswer)> answer) {
  answer({404, json::to_compact(std::string(kNoControl)), {}});
}

void DesktopHost::run_main_loop() {
  // GLib calls this from the main loop and not inside the signal handler, so it may run ordinary
  // code. The plus sign turns the lambda into the plain function pointer the C interface takes.
  const auto leave = +[](gpointer host) -> gboolean {
    auto* self = static_cast<DesktopHost*>(host);
    if (self->receivers_.run_event) self->receivers_.run_event(ExitEvent{});
    // Keeps the source installed: a second signal sends ExitEvent again, and the ids are still
    // valid when they are removed below.
    return G_SOURCE_CONTINUE;
  };
  const unsigned term = g_unix_signal_add(SIGTERM, leave, this);
  const unsigned interrupt = g_unix_signal_add(SIGINT, leave, this);
  // Blocks until stop_main_loop() is called. A signal does not end the loop by itself; it only
  // sends ExitEvent to the receiver.
  g_main_loop_run(loop_);
  // Both sources hold a raw pointer to this host, so they must not outlast it.
  g_source_remove(term);
  g_source_remove(interrupt);
}

void DesktopHost::stop_main_loop() { g_main_loop_quit(loop_); }

}  // namespace vantorix::app::desktop
