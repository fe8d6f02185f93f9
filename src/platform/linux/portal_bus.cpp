/*
 * Runs the desktop portal's requests over a private D-Bus connection, from the method call to the
 * person's answer. A request subscribes to its signals, makes the call, then turns the object's
 * own main context until the answer, the portal's exit, a closed connection or a timeout ends the
 * wait. The callbacks write into locals of the waiting call, so it detaches them and drains the
 * context before it returns. A missing bus or portal is reported as Unavailable, apart from
 * failures of a portal that is there.
 */
#include "platform/linux/portal_bus.h"

#include <unistd.h>

#include <chrono>
#include <utility>

namespace vantorix::platform::linux {

namespace {

constexpr const char* kRequest = "org.freedesktop.portal.Request";
// Limits a single method call, not the dialog: a request's call returns the path of its Request
// object, and the answer follows as a signal.
constexpr int kCallTimeoutMs = 5000;
// How long the person may take over the portal's dialog before the request is given up.
constexpr std::chrono::minutes kAnswerTimeout{5};

PortalError unavailable(std::string why) { return PortalError{PortalFailure::Unavailable, std::move(why)}; }

// The answer of one request, filled by its Response signal.
struct Answer {
  std::string path;
  bool has_arrived = false;
  bool has_portal_left = false;
  // Read only when has_arrived is true, so this initial value is never taken for an answer.
  std::uint32_t response = 2;
  Variant results;
};

void on_response(GDBusConnection*, const gchar*, const gchar* object_path, const gchar*, const gchar*,
                 GVariant* parameters, gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  // The subscription names no object path, so answers to other requests are dropped here. The type
  // is checked because g_variant_get needs a matching format.
  if (answer->path != object_path || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
  GVariant* results = nullptr;
  // The @ yields a new reference to the dictionary, which answer->results takes over.
  g_variant_get(parameters, "(u@a{sv})", &answer->response, &results);
  answer->results.reset(results);
  answer->has_arrived = true;
}

void on_owner_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                      gpointer data) {
  const gchar* new_owner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &new_owner);
  // An empty new owner means the name was given up. A portal that starts up, with the owner going
  // from "" to ":1.42", is not a departure.
  if (new_owner == nullptr || *new_owner == '\0') static_cast<Answer*>(data)->has_portal_left = true;
}

gboolean on_timeout(gpointer data) {
  *static_cast<bool*>(data) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

PortalError portal_call_failure(const GError* error, std::string_view step) {
  // These errors mean that nobody owns the name or that the object, interface or method does not
  // exist; others, such as a call that timed out, become Failed. The error must not be null, since
  // its message is read on both paths.
  const bool is_missing = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                          g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
                          g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
                          g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
                          g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT);
  if (is_missing) {
    return unavailable("this desktop has no portal that can " + std::string(step) + " (" + error->message + ")");
  }
  return PortalError{PortalFailure::Failed, "the desktop's screen-sharing portal could not " + std::string(step) +
                                                " (" + std::string(error->message) + ")"};
}

common::Result<std::unique_ptr<PortalBus>, PortalError> PortalBus::open() {
  std::unique_ptr<PortalBus> bus(new PortalBus());
  GError* raw = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
  GlibError error(raw);
  if (address == nullptr) return unavailable("there is no D-Bus session bus (" + std::string(error->message) + ")");
  // GLib wants the error pointer null at the start of a call; the earlier error, if there was one,
  // already belongs to `error`.
  raw = nullptr;
  // A connection made from the address is not shared with other users of the session bus in this
  // process, so the destructor may close it. The message-bus flag makes GLib register with the
  // bus, which assigns the unique name read below.
  bus->connection_.reset(g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &raw));
  g_free(address);
  error.reset(raw);
  if (!bus->connection_) {
    return unavailable("the D-Bus session bus does not answer (" + std::string(error->message) + ")");
  }
  // Losing the bus must not end the process; request checks for a closed connection itself.
  g_dbus_connection_set_exit_on_close(bus->connection_.get(), FALSE);
  std::string sender = g_dbus_connection_get_unique_name(bus->connection_.get());
  // Request paths spell the unique name without its colon and with underscores for dots: ":1.42"
  // becomes "1_42".
  if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  bus->sender_ = sender;

  return bus;
}

PortalBus::~PortalBus() {
  // The connection is null when open gave up early, as the half-made object is destroyed then too.
  if (connection_) g_dbus_connection_close_sync(connection_.get(), nullptr, nullptr);
}

common::Result<Variant, PortalError> PortalBus::property(const char* interface, const char* name) {
  GError* raw = nullptr;
  Variant reply(g_dbus_connection_call_sync(connection_.get(), kPortalName, kPortalPath,
                                            "org.freedesktop.DBus.Properties", "Get",
                                            g_variant_new("(ss)", interface, name), G_VARIANT_TYPE("(v)"),
                                            G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &raw));
  GlibError error(raw);
  if (!reply) {
    // A property of an interface the portal lacks is an invalid argument to Get.
    if (g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS)) {
      return unavailable("this desktop's portal has no " + std::string(interface) + " (" + error->message + ")");
    }
    return portal_call_failure(error.get(), "be asked");
  }
  GVariant* inner = nullptr;
  // The reply is a tuple around a variant; this takes out the value inside, with a reference of
  // its own.
  g_variant_get(reply.get(), "(v)", &inner);
  return Variant(inner);
}

std::string PortalBus::new_token() {
  // The counter separates the tokens of one connection: process 4711 gets "vantorix4711_1", then
  // "vantorix4711_2".
  return "vantorix" + std::to_string(getpid()) + "_" + std::to_string(++next_token_);
}

common::Result<Variant, PortalError> PortalBus::request(const char* interface, const char* method,
                                                        GVariantBuilder* options, const Arguments& arguments,
                                                        std::string_view step) {
  const std::string token = new_token();
  g_variant_builder_add(options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  // The path the portal is expected to use, such as
  // /org/freedesktop/portal/desktop/request/1_42/vantorix4711_1.
  Answer answer{.path = std::string(kPortalPath) + "/request/" + sender_ + "/" + token, .results = nullptr};
  // GLib delivers a subscription's signals to the context that is the thread's default when
  // subscribing, so this comes before both subscriptions.
  g_main_context_push_thread_default(context_.get());
  // Subscribed before the call, so an answer that follows the reply at once is not missed. The
  // object path stays null because the portal may choose another one.
  const guint response_watch =
      g_dbus_connection_signal_subscribe(connection_.get(), kPortalName, kRequest, "Response", nullptr, nullptr,
                                         G_DBUS_SIGNAL_FLAGS_NONE, &on_response, &answer, nullptr);
  const guint owner_watch = g_dbus_connection_signal_subscribe(
      connection_.get(), "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
      kPortalName, G_DBUS_SIGNAL_FLAGS_NONE, &on_owner_changed, &answer, nullptr);
  GError* raw = nullptr;
  // The builder is finished here, so the handle token had to be added before this point.
  Variant reply(g_dbus_connection_call_sync(connection_.get(), kPortalName, kPortalPath, interface, method,
                                            arguments(g_variant_builder_end(options)), G_VARIANT_TYPE("(o)"),
                                            G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &raw));
  GlibError error(raw);
  bool has_timed_out = false;
  // Created after the call returned, so the person gets the full 300 seconds whatever the call
  // took.
  GSource* timeout = g_timeout_source_new_seconds(
      static_cast<guint>(std::chrono::duration_cast<std::chrono::seconds>(kAnswerTimeout).count()));
  g_source_set_callback(timeout, &on_timeout, &has_timed_out, nullptr);
  g_source_attach(timeout, context_.get());
  if (reply) {
    const gchar* path = nullptr;
    g_variant_get(reply.get(), "(&o)", &path);
    answer.path = path;  // portals older than handle tokens choose their own
    while (!answer.has_arrived && !answer.has_portal_left && !has_timed_out &&
           !g_dbus_connection_is_closed(connection_.get())) {
      // Blocks until something is ready to run; the timeout source makes sure that happens even if
      // the portal stays silent.
      g_main_context_iteration(context_.get(), TRUE);
    }
  }
  g_source_destroy(timeout);
  g_source_unref(timeout);
  g_dbus_connection_signal_unsubscribe(connection_.get(), response_watch);
  g_dbus_connection_signal_unsubscribe(connection_.get(), owner_watch);
  // Signals already queued for this context refer to `answer`: let them go before it does.
  while (g_main_context_iteration(context_.get(), FALSE)) {
  }
  // Pairs with the push above. No return comes between the two, so failures restore the thread's
  // context as well.
  g_main_context_pop_thread_default(context_.get());

  if (!reply) return portal_call_failure(error.get(), step);
  if (!answer.has_arrived) {
    if (has_timed_out) {
      // Asks the portal to withdraw the request, whose dialog may still be open. The result is
      // ignored, since the timeout is reported either way.
      Variant closed(g_dbus_connection_call_sync(connection_.get(), kPortalName, answer.path.c_str(), kRequest, "Close",
                                                 nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr,
                                                 nullptr));
      return PortalError{PortalFailure::Declined,
                         "the desktop's screen-sharing dialog was not answered within 5 minutes"};
    }
    // Here the portal left the bus or the connection closed during the wait.
    return PortalError{PortalFailure::Failed,
                       "the desktop's screen-sharing portal ended before it could " + std::string(step)};
  }
  if (auto refused = portal_response_error(answer.response, step)) return *refused;
  // The explicit move is needed because results is a member of a local, which a return does not
  // move by itself.
  return std::move(answer.results);
}

}  // namespace vantorix::platform::linux
