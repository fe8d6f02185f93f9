/*
 * Plays the ScreenCast portal on a private bus. start() launches dbus-daemon, points
 * DBUS_SESSION_BUS_ADDRESS at it and starts a thread that connects, registers the object, takes
 * the portal's name and then runs a GLib main loop. Method calls and property reads arrive on that
 * loop; call() records SelectSources and Start, and answer() replies with a request path followed
 * by its Response signal. The test thread reads the records through selections() and starts(),
 * with Service's mutex between the two threads.
 */
#include "support/screen_cast_portal_stand_in.h"

#include <gio/gio.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string_view>

namespace vantorix::test_support {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kScreenCastXml = R"(
<node>
  <interface name="org.freedesktop.portal.ScreenCast">
    <method name="CreateSession"><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
    <method name="SelectSources">
      <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
    </method>
    <method name="Start">
      <arg type="o" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
      <arg type="o" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
    <property name="AvailableSourceTypes" type="u" access="read"/>
    <property name="AvailableCursorModes" type="u" access="read"/>
  </interface>
</node>)";

// The caller's unique name as portals put it in object paths: ":1.5" → "1_5".
std::string path_part(std::string_view sender) {
  std::string part(sender.substr(sender.empty() || sender.front() != ':' ? 0 : 1));
  for (char& c : part) {
    if (c == '.') c = '_';
  }
  return part;
}

// "&s" borrows the string from the options, so it is copied before it is returned; a missing key
// or a value of another type gives the empty string.
std::string option_text(GVariant* options, const char* key) {
  const gchar* value = nullptr;
  return g_variant_lookup(options, key, "&s", &value) ? std::string(value) : std::string();
}

}  // namespace

// State of the portal thread. offer is set before the thread starts and only read afterwards, so
// it needs no lock; selections and starts change while the test may read them and are guarded by
// mutex.
struct ScreenCastPortalStandIn::Service {
  ScreenCastPortalOffer offer;
  GMainContext* context = g_main_context_new();
  GMainLoop* loop = g_main_loop_new(context, FALSE);
  GDBusConnection* connection = nullptr;
  guint registration = 0;
  std::thread thread;
  mutable std::mutex mutex;
  std::vector<SelectedSources> selections;
  int starts = 0;

  ~Service() {
    if (thread.joinable()) {
      // The quit is posted to the loop's own context instead of being called here:
      // g_main_loop_run() marks the loop as running when it begins, so a direct quit that came
      // before it would be lost and join() would wait forever.
      g_main_context_invoke(
          context,
          [](gpointer data) {
            g_main_loop_quit(static_cast<GMainLoop*>(data));
            return G_SOURCE_REMOVE;
          },
          loop);
      thread.join();
    }
    if (connection != nullptr) {
      if (registration != 0) g_dbus_connection_unregister_object(connection, registration);
      g_dbus_connection_close_sync(connection, nullptr, nullptr);
      g_object_unref(connection);
    }
    g_main_loop_unref(loop);
    g_main_context_unref(context);
  }

  // Answers the method with its request's path, then the request with `response`.
  void answer(GDBusMethodInvocation* invocation, GVariant* options, std::uint32_t response, GVariant* results) {
    const std::string sender = path_part(g_dbus_method_invocation_get_sender(invocation));
    // Sender ":1.5" with handle_token "t1" gives /org/freedesktop/portal/desktop/request/1_5/t1,
    // which the caller can work out beforehand to listen for the Response.
    const std::string request =
        std::string(kPortalPath) + "/request/" + sender + "/" + option_text(options, "handle_token");
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", request.c_str()));
    g_dbus_connection_emit_signal(connection, g_dbus_method_invocation_get_sender(invocation), request.c_str(),
                                  "org.freedesktop.portal.Request", "Response",
                                  g_variant_new("(u@a{sv})", response, results), nullptr);
  }

  void call(const gchar* sender, const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation) {
    GVariantDict results;
    // Both ways out of this method end the dictionary through g_variant_dict_end(), which hands
    // its content to answer(). It stays empty except for CreateSession.
    g_variant_dict_init(&results, nullptr);
    const std::string_view name(method);
    if (name == "CreateSession") {
      GVariant* options = g_variant_get_child_value(parameters, 0);
      const std::string session = std::string(kPortalPath) + "/session/" + path_part(sender) + "/" +
                                  option_text(options, "session_handle_token");
      g_variant_dict_insert(&results, "session_handle", "s", session.c_str());
      answer(invocation, options, 0, g_variant_dict_end(&results));
      g_variant_unref(options);
      return;
    }
    // The options come last: third in Start, after the session and a string, and second in
    // SelectSources, after the session. The reference obtained here is released once the answer is
    // sent.
    GVariant* options = g_variant_get_child_value(parameters, name == "Start" ? 2 : 1);
    std::uint32_t response = 0;
    {
      // The call is recorded before it is answered, so a test that has received the Response
      // already finds it in the records. The lock ends before anything is sent.
      std::lock_guard lock(mutex);
      if (name == "SelectSources") {
        SelectedSources selected;
        g_variant_lookup(options, "types", "u", &selected.types);
        GVariant* token = g_variant_lookup_value(options, "restore_token", nullptr);
        selected.has_restore_token = token != nullptr;
        if (token != nullptr) g_variant_unref(token);
        selections.push_back(selected);
      } else {
        ++starts;
        response = offer.start_response;
      }
    }
    answer(invocation, options, response, g_variant_dict_end(&results));
    g_variant_unref(options);
  }

  GVariant* property(const gchar* name) const {
    const std::string_view property(name);
    if (property == "version") return g_variant_new_uint32(offer.version);
    if (property == "AvailableSourceTypes") return g_variant_new_uint32(offer.source_types);
    return g_variant_new_uint32(offer.cursor_modes);
  }
};

ScreenCastPortalStandIn::ScreenCastPortalStandIn() = default;

ScreenCastPortalStandIn::~ScreenCastPortalStandIn() {
  // The portal thread and its connection end first, while bus_, a member, still exists.
  service_.reset();
  if (saved_address_) {
    setenv("DBUS_SESSION_BUS_ADDRESS", saved_address_->c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
}

std::string ScreenCastPortalStandIn::start(const ScreenCastPortalOffer& offer) {
  const auto socket = folder_.path() / "bus";
  const auto program = find_program("dbus-daemon");
  if (!program) return "dbus-daemon is not installed";
  const std::string address = "unix:path=" + socket.string();
  if (!bus_.start({*program, "--session", "--nofork", "--address=" + address})) return "the bus did not start";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The daemon creates its socket some time after it was launched, and connecting earlier would
  // fail, hence the poll every 20 ms for up to 10 seconds.
  while (!std::filesystem::exists(socket)) {
    if (std::chrono::steady_clock::now() > deadline) return "the bus made no socket";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS")) saved_address_ = saved;
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

  service_ = std::make_unique<Service>();
  service_->offer = offer;
  Service* service = service_.get();
  std::promise<std::string> ready;
  auto started = ready.get_future();
  service->thread = std::thread([service, address, &ready] {
    // Becomes the thread's default context before connecting, because GDBus delivers the calls for
    // an object to the context that was default when it was registered. Pushing also makes this
    // thread the owner, so a quit posted before the loop runs waits in the queue.
    g_main_context_push_thread_default(service->context);
    GError* error = nullptr;
    service->connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    std::string failure;
    if (service->connection == nullptr) {
      failure = std::string("no connection to the bus: ") + error->message;
      g_error_free(error);
    } else {
      GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kScreenCastXml, nullptr);
      static const GDBusInterfaceVTable vtable{
          .method_call =
              [](GDBusConnection*, const gchar* sender, const gchar*, const gchar*, const gchar* method,
                 GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
                static_cast<Service*>(data)->call(sender, method, parameters, invocation);
              },
          .get_property = [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name, GError**,
                             gpointer data) { return static_cast<Service*>(data)->property(name); },
          .set_property = nullptr,
          .padding = {}};
      // Registered ahead of the name request, so whoever finds the name on the bus finds the
      // object behind it too.
      service->registration = g_dbus_connection_register_object(service->connection, kPortalPath,
                                                                node->interfaces[0], &vtable, service, nullptr, nullptr);
      g_dbus_node_info_unref(node);
      GVariant* owned = g_dbus_connection_call_sync(
          service->connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", kPortalName, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000,
          nullptr, &error);
      if (owned == nullptr) {
        failure = std::string("the portal's name could not be had: ") + error->message;
        g_error_free(error);
      } else {
        g_variant_unref(owned);
      }
    }
    ready.set_value(failure);
    // After a failure the loop is never entered; the thread ends by itself and ~Service() only has
    // to join it.
    if (failure.empty()) g_main_loop_run(service->loop);
    g_main_context_pop_thread_default(service->context);
  });
  return started.get();
}

// Needs a start() that got as far as creating service_. Returns a copy, so the portal thread can
// go on appending.
std::vector<SelectedSources> ScreenCastPortalStandIn::selections() const {
  std::lock_guard lock(service_->mutex);
  return service_->selections;
}

int ScreenCastPortalStandIn::starts() const {
  std::lock_guard lock(service_->mutex);
  return service_->starts;
}

}  // namespace vantorix::test_support
