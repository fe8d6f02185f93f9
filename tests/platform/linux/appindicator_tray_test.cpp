/*
 * Plays the desktop panel against a real tray icon. A private bus daemon and a virtual X server
 * are started, the test claims the watcher's bus name, and the icon registers with it. The
 * recorded sender and path then let the test fetch the exported menu, flatten it to indented lines
 * and send a click back over the bus. Panel and icon share one process and one main context, so
 * calls to the icon are asynchronous and every wait for them has to keep that context running.
 */
#include "platform/linux/appindicator_tray.h"

#include "support/child_process.h"
#include "support/temporary_folder.h"
#include "support/temporary_home.h"
#include "support/xvfb_server.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vantorix::platform::linux {
namespace {

using namespace std::chrono_literals;

// GDBus checks incoming calls against these signatures before the handler runs, so a registration
// reaches it with exactly one string.
constexpr const char* kWatcherXml = R"XML(
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>)XML";

// A session bus of the test's own (dbus-daemon), its address read from the daemon.
class SessionBus {
 public:
  // Returns an empty string on success and otherwise the reason, which the fixture shows when it
  // skips. The daemon is told to print its address on descriptor 3, and the write end of the pipe
  // is handed to the child for that.
  std::string start() {
    auto daemon = test_support::find_program("dbus-daemon");
    if (!daemon) return "dbus-daemon is not installed";
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return "pipe failed";
    const bool started = process_.start({*daemon, "--session", "--nofork", "--print-address=3"}, ends[1]);
    // The parent must give up its copy of the write end, or a daemon that exits early would never
    // cause end of file and the loop below would wait out its ten seconds.
    close(ends[1]);
    std::string text;
    pollfd ready{ends[0], POLLIN, 0};
    // The address may arrive in pieces, so reading goes on until the text ends in a newline. Ten
    // seconds without data, end of file or a read error also ends the loop, and the check after it
    // tells a complete address from a partial one.
    while (started && (text.empty() || text.back() != '\n') && poll(&ready, 1, 10'000) > 0) {
      char chunk[256];
      const ssize_t got = read(ends[0], chunk, sizeof chunk);
      if (got <= 0) break;
      text.append(chunk, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    if (text.empty() || text.back() != '\n') return "dbus-daemon did not report its address";
    text.pop_back();
    address_ = text;
    return {};
  }
  const std::string& address() const { return address_; }

 private:
  test_support::ChildProcess process_;
  std::string address_;
};

// The panel's side: a StatusNotifierWatcher that records the items that register.
struct Watcher {
  std::string item_sender;
  std::string item_path;

  static void on_call(GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                      GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<Watcher*>(data);
    if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
      const gchar* service = nullptr;
      // The "&s" format borrows the string from `parameters`: it must not be freed, and it is
      // copied into the struct before this call returns.
      g_variant_get(parameters, "(&s)", &service);
      self->item_sender = sender;
      // The argument can be an object path or a bus name. A path is kept as it is; for a name the
      // item is looked for at the conventional path. Either way the sender's own bus name is what
      // later calls are addressed to.
      self->item_path = service[0] == '/' ? service : "/StatusNotifierItem";
    }
    // Neither method returns a value, but the caller still needs a reply or it would wait until
    // its timeout.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  static GVariant* on_property(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                               gpointer) {
    if (g_strcmp0(name, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
    if (g_strcmp0(name, "ProtocolVersion") == 0) return g_variant_new_int32(0);
    return g_variant_new_strv(nullptr, 0);
  }
};

// One line per row of a dbusmenu layout: its label ("---" for a separator), children indented.
void outline(GVariant* node, const std::string& indent, std::vector<std::string>& lines) {
  gint32 id = 0;
  GVariant* properties = nullptr;
  GVariant* children = nullptr;
  g_variant_get(node, "(i@a{sv}@av)", &id, &properties, &children);
  // A failed lookup leaves its variable as it was, so these initial values are the defaults: a row
  // without an "enabled" property counts as enabled.
  const gchar* label = nullptr;
  const gchar* type = nullptr;
  gboolean enabled = TRUE;
  g_variant_lookup(properties, "label", "&s", &label);
  g_variant_lookup(properties, "type", "&s", &type);
  g_variant_lookup(properties, "enabled", "b", &enabled);
  // The root has id 0 and gets no line. Its children keep the root's indent, so the first visible
  // level starts at the left edge.
  if (id != 0) {
    std::string line = g_strcmp0(type, "separator") == 0 ? "---" : (label ? label : "");
    if (!enabled) line += " (disabled)";
    lines.push_back(indent + line);
  }
  GVariantIter iter;
  g_variant_iter_init(&iter, children);
  while (GVariant* child = g_variant_iter_next_value(&iter)) {
    // The children are an array of variants, so each has to be unwrapped before the recursion.
    // Both the wrapper and the inner value are owned here and released after use.
    GVariant* inner = g_variant_get_variant(child);
    outline(inner, id == 0 ? indent : indent + "  ", lines);
    g_variant_unref(inner);
    g_variant_unref(child);
  }
  g_variant_unref(properties);
  g_variant_unref(children);
}

// Gives each test its own bus, display and watcher, and skips where a needed program is missing.
// `home_`, through which the environment is set, is declared first and so is destroyed last, after
// the bus and the display server.
class AppIndicatorTrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef VANTORIX_SANITIZED
    GTEST_SKIP() << "GTK does not run under the sanitizers";
#endif
    auto xvfb = test_support::find_program("Xvfb");
    if (!xvfb) GTEST_SKIP() << "Xvfb is needed";
    const std::string bus_error = bus_.start();
    if (!bus_error.empty()) GTEST_SKIP() << bus_error;
    ASSERT_EQ(server_.start(*xvfb, 640, 480), "");
    // Both variables must be set before GTK and the bus connection are opened, since those read
    // them from the environment; otherwise the test would reach the desktop of whoever runs it.
    home_.set_variable("DISPLAY", server_.display_name());
    home_.set_variable("DBUS_SESSION_BUS_ADDRESS", bus_.address());
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    GError* error = nullptr;
    connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    ASSERT_NE(connection_, nullptr) << error->message;
    GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kWatcherXml, nullptr);
    static const GDBusInterfaceVTable vtable = {Watcher::on_call, Watcher::on_property, nullptr, {}};
    ASSERT_NE(g_dbus_connection_register_object(connection_, "/StatusNotifierWatcher", info->interfaces[0], &vtable,
                                                &watcher_, nullptr, nullptr),
              0U);
    // The registration holds its own reference to the interface description, so the node can be
    // released.
    g_dbus_node_info_unref(info);
    // The object is exported before the name is requested, so an item that sees the name appear
    // can register at once. Blocking is fine here because the daemon that answers is a separate
    // process.
    GVariant* owned = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "RequestName",
                                                  g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 0u), nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    g_variant_unref(owned);
  }

  void TearDown() override {
    // GoogleTest runs this even when SetUp skipped or failed, and then the connection may still be
    // null.
    if (connection_ != nullptr) g_object_unref(connection_);
  }

  // Runs the default main context until `done`, for at most ten seconds.
  bool spin_until(const std::function<bool()>& done) {
    // The iterations do not block, so the deadline is looked at about every 2 ms even when no
    // event arrives.
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE), g_usleep(2000);
    // Asked once more because the last iteration before the deadline may have made it true.
    return done();
  }

  // An asynchronous call answered while the main context runs (the item lives in this process).
  GVariant* call(const std::string& path, const char* interface, const char* method, GVariant* parameters) {
    // The callback writes into this stack object, so it has to run before the function returns.
    // The call's limit of 5 seconds lies within the ten that `spin_until` allows, so a call
    // without a reply still completes in time.
    struct Answer {
      GVariant* value = nullptr;
      bool done = false;
    } answer;
    g_dbus_connection_call(
        connection_, watcher_.item_sender.c_str(), path.c_str(), interface, method, parameters, nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
          auto* answer = static_cast<Answer*>(data);
          answer->value = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
          answer->done = true;
        },
        &answer);
    spin_until([&] { return answer.done; });
    // The caller owns the reply and must unref it; null means that the call failed.
    return answer.value;
  }

  // Reads the registered item's Menu property, which holds the object path of its menu. The reply
  // boxes the value in a variant, hence the second unwrapping. A failed call gives an empty path.
  std::string menu_path() {
    GVariant* reply = call(watcher_.item_path, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.kde.StatusNotifierItem", "Menu"));
    if (reply == nullptr) return {};
    GVariant* boxed = nullptr;
    g_variant_get(reply, "(v)", &boxed);
    std::string path = g_variant_get_string(boxed, nullptr);
    g_variant_unref(boxed);
    g_variant_unref(reply);
    return path;
  }

  std::vector<std::string> layout(const std::string& path) {
    std::vector<std::string> lines;
    // Parent 0 is the root, depth -1 asks for the whole tree, and the empty name list asks for
    // every property. A failed call yields no lines, which lets callers poll.
    GVariant* reply = call(path, "com.canonical.dbusmenu", "GetLayout",
                           g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
    if (reply == nullptr) return lines;
    guint32 revision = 0;
    GVariant* root = nullptr;
    g_variant_get(reply, "(u@(ia{sv}av))", &revision, &root);
    outline(root, "", lines);
    g_variant_unref(root);
    g_variant_unref(reply);
    return lines;
  }

  test_support::TemporaryHome home_;
  SessionBus bus_;
  test_support::XvfbServer server_;
  GDBusConnection* connection_ = nullptr;
  Watcher watcher_;
  test_support::TemporaryFolder images_;
};

TEST_F(AppIndicatorTrayTest, ThePanelReadsTheMenuInOrderAndItsClicksReachTheHandler) {
  AppIndicatorTray tray(images_.path() / "tray");
  std::vector<std::string> clicks;
  const TrayMenu menu = {
      {TrayMenuRow::Kind::Item, "uploads-to", "Uploads go to: Acme", false, std::nullopt, {}},
      {TrayMenuRow::Kind::Separator, {}, {}, true, std::nullopt, {}},
      {TrayMenuRow::Kind::Item, "open-recorder", "All-In-One", true, "CmdOrCtrl+Shift+Digit2", {}},
      {TrayMenuRow::Kind::Submenu,
       "recent-captures",
       "Recent Captures",
       true,
       std::nullopt,
       {{TrayMenuRow::Kind::Item, "recent-capture:c1", "GIF · Loop", true, std::nullopt, {}}}},
      {TrayMenuRow::Kind::Item, "quit", "Quit Vantorix", true, "CmdOrCtrl+KeyQ", {}},
  };
  // Four bytes are enough, as the test checks only that the icon file exists.
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
  ASSERT_TRUE(
      tray.create_icon({"vantorix", png, "Vantorix"}, menu, [&](const std::string& id) { clicks.push_back(id); }));
  // Registration arrives over the bus while the context runs, and all later calls need the sender
  // it records.
  ASSERT_TRUE(spin_until([&] { return !watcher_.item_sender.empty(); })) << "the item never registered";
  EXPECT_TRUE(std::filesystem::exists(images_.path() / "tray" / "vantorix-tray.png"));

  const std::string path = menu_path();
  ASSERT_FALSE(path.empty());
  std::vector<std::string> rows;
  // The rows may not be exported yet when the path is known, so the layout is polled until it has
  // six lines: five top-level rows and one child.
  ASSERT_TRUE(spin_until([&] { return (rows = layout(path)).size() >= 6; }));
  EXPECT_EQ(rows, (std::vector<std::string>{"Uploads go to: Acme (disabled)", "---", "All-In-One", "Recent Captures",
                                            "  GIF · Loop", "Quit Vantorix"}));

  // The panel's click on "Quit Vantorix": the fifth item of the exported tree.
  GVariant* layout_reply =
      call(path, "com.canonical.dbusmenu", "GetLayout", g_variant_new("(ii@as)", 0, 1, g_variant_new_strv(nullptr, 0)));
  ASSERT_NE(layout_reply, nullptr);
  GVariant* root = nullptr;
  guint32 revision = 0;
  g_variant_get(layout_reply, "(u@(ia{sv}av))", &revision, &root);
  // Field 2 of a node is its child array. The click must name the id found in the exported tree,
  // which is separate from the "quit" string that the handler receives.
  GVariant* children = g_variant_get_child_value(root, 2);
  GVariant* last = g_variant_get_variant(g_variant_get_child_value(children, g_variant_n_children(children) - 1));
  gint32 quit_id = 0;
  g_variant_get_child(last, 0, "i", &quit_id);
  GVariant* clicked = call(path, "com.canonical.dbusmenu", "Event",
                           g_variant_new("(isvu)", quit_id, "clicked", g_variant_new_int32(0), 0u));
  if (clicked != nullptr) g_variant_unref(clicked);
  // The reply to the event does not prove that the handler has run, so the click is waited for.
  ASSERT_TRUE(spin_until([&] { return !clicks.empty(); }));
  EXPECT_EQ(clicks, (std::vector<std::string>{"quit"}));

  ASSERT_TRUE(tray.set_menu("vantorix", {menu.back()}));
  ASSERT_TRUE(spin_until([&] { return layout(path) == std::vector<std::string>{"Quit Vantorix"}; }))
      << "a new menu replaces the whole tree";
  // No icon was created under this id, so there is no menu to replace.
  EXPECT_FALSE(tray.set_menu("other", menu));
}

}  // namespace
}  // namespace vantorix::platform::linux
