#include "platform/linux/portal_screen_cast.h"

#include "platform/linux/glib_handles.h"

#include <gio/gunixfdlist.h>

#include <unistd.h>

#include <chrono>
#include <string_view>
#include <utility>

namespace vantorix::platform::linux {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr int kCallTimeoutMs = 5000;
// How long the person may take over the portal's dialog before the request is given up.
constexpr std::chrono::minutes kAnswerTimeout{5};
// The portal forgets the permission only when the person revokes it.
constexpr std::uint32_t kPersistUntilRevoked = 2;

PortalError unavailable(std::string why) { return PortalError{PortalFailure::Unavailable, std::move(why)}; }

// A method call's failure: no portal on the bus (or no ScreenCast in it) is Unavailable.
PortalError call_failure(const GError* error, std::string_view step) {
  const bool is_missing = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                          g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
                          g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
                          g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
                          g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
                          g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS);
  if (is_missing) return unavailable("this desktop has no screen-sharing portal (" + std::string(error->message) + ")");
  return PortalError{PortalFailure::Failed, "the desktop's screen-sharing portal could not " + std::string(step) +
                                                " (" + std::string(error->message) + ")"};
}

// The answer of one request, filled by its Response signal.
struct Answer {
  std::string path;
  bool has_arrived = false;
  bool has_portal_left = false;
  std::uint32_t response = 2;
  Variant results;
};

void on_response(GDBusConnection*, const gchar*, const gchar* object_path, const gchar*, const gchar*,
                 GVariant* parameters, gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  if (answer->path != object_path || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) return;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &answer->response, &results);
  answer->results.reset(results);
  answer->has_arrived = true;
}

void on_owner_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                      gpointer data) {
  const gchar* new_owner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &new_owner);
  if (new_owner == nullptr || *new_owner == '\0') static_cast<Answer*>(data)->has_portal_left = true;
}

gboolean on_timeout(gpointer data) {
  *static_cast<bool*>(data) = true;
  return G_SOURCE_REMOVE;
}

std::optional<std::int32_t> pair_member(GVariant* properties, const char* key, int member) {
  std::int32_t first = 0;
  std::int32_t second = 0;
  if (!g_variant_lookup(properties, key, "(ii)", &first, &second)) return std::nullopt;
  return member == 0 ? first : second;
}

std::vector<PortalStream> streams_of(GVariant* results) {
  std::vector<PortalStream> streams;
  Variant list(g_variant_lookup_value(results, "streams", G_VARIANT_TYPE("a(ua{sv})")));
  if (!list) return streams;
  GVariantIter iter;
  g_variant_iter_init(&iter, list.get());
  std::uint32_t node = 0;
  GVariant* properties = nullptr;
  while (g_variant_iter_next(&iter, "(u@a{sv})", &node, &properties)) {
    Variant owned(properties);
    PortalStream stream{.node_id = node};
    std::uint32_t type = 0;
    if (g_variant_lookup(properties, "source_type", "u", &type)) stream.source_type = type;
    stream.x = pair_member(properties, "position", 0);
    stream.y = pair_member(properties, "position", 1);
    stream.width = pair_member(properties, "size", 0);
    stream.height = pair_member(properties, "size", 1);
    streams.push_back(stream);
  }
  return streams;
}

}  // namespace

// The session's own connection to the session bus, and the requests made on it.
struct ScreenCastSession::Bus {
  MainContext context{g_main_context_new()};
  DbusConnection connection;
  std::string sender;  // the connection's unique name as request paths spell it
  std::string session_handle;
  unsigned next_token = 0;

  ~Bus() {
    if (!connection) return;
    if (!session_handle.empty()) {
      Variant closed(g_dbus_connection_call_sync(connection.get(), kPortalName, session_handle.c_str(),
                                                 "org.freedesktop.portal.Session", "Close", nullptr, nullptr,
                                                 G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr));
    }
    g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  }

  common::Result<Variant, PortalError> property(const char* name) {
    GError* raw = nullptr;
    Variant reply(g_dbus_connection_call_sync(connection.get(), kPortalName, kPortalPath,
                                              "org.freedesktop.DBus.Properties", "Get",
                                              g_variant_new("(ss)", kScreenCast, name), G_VARIANT_TYPE("(v)"),
                                              G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &raw));
    GlibError error(raw);
    if (!reply) return call_failure(error.get(), "be asked");
    GVariant* inner = nullptr;
    g_variant_get(reply.get(), "(v)", &inner);
    return Variant(inner);
  }

  std::string new_token() { return "vantorix" + std::to_string(getpid()) + "_" + std::to_string(++next_token); }

  // Calls `method` (on the session when one is open; with an empty parent window for Start), adds
  // the handle token to the options, and waits for the request's Response.
  common::Result<Variant, PortalError> request(const char* method, GVariantBuilder* options, std::string_view step) {
    const std::string token = new_token();
    g_variant_builder_add(options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    Answer answer{.path = std::string(kPortalPath) + "/request/" + sender + "/" + token, .results = nullptr};
    g_main_context_push_thread_default(context.get());
    const guint response_watch =
        g_dbus_connection_signal_subscribe(connection.get(), kPortalName, kRequest, "Response", nullptr, nullptr,
                                           G_DBUS_SIGNAL_FLAGS_NONE, &on_response, &answer, nullptr);
    const guint owner_watch = g_dbus_connection_signal_subscribe(
        connection.get(), "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
        kPortalName, G_DBUS_SIGNAL_FLAGS_NONE, &on_owner_changed, &answer, nullptr);
    GVariant* arguments = nullptr;
    if (session_handle.empty()) {
      arguments = g_variant_new("(a{sv})", options);
    } else if (std::string_view(method) == "Start") {
      arguments = g_variant_new("(osa{sv})", session_handle.c_str(), "", options);
    } else {
      arguments = g_variant_new("(oa{sv})", session_handle.c_str(), options);
    }
    GError* raw = nullptr;
    Variant reply(g_dbus_connection_call_sync(connection.get(), kPortalName, kPortalPath, kScreenCast, method,
                                              arguments, G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                              nullptr, &raw));
    GlibError error(raw);
    bool has_timed_out = false;
    GSource* timeout = g_timeout_source_new_seconds(
        static_cast<guint>(std::chrono::duration_cast<std::chrono::seconds>(kAnswerTimeout).count()));
    g_source_set_callback(timeout, &on_timeout, &has_timed_out, nullptr);
    g_source_attach(timeout, context.get());
    if (reply) {
      const gchar* path = nullptr;
      g_variant_get(reply.get(), "(&o)", &path);
      answer.path = path;  // portals older than handle tokens choose their own
      while (!answer.has_arrived && !answer.has_portal_left && !has_timed_out &&
             !g_dbus_connection_is_closed(connection.get())) {
        g_main_context_iteration(context.get(), TRUE);
      }
    }
    g_source_destroy(timeout);
    g_source_unref(timeout);
    g_dbus_connection_signal_unsubscribe(connection.get(), response_watch);
    g_dbus_connection_signal_unsubscribe(connection.get(), owner_watch);
    // Signals already queued for this context refer to `answer`: let them go before it does.
    while (g_main_context_iteration(context.get(), FALSE)) {
    }
    g_main_context_pop_thread_default(context.get());

    if (!reply) return call_failure(error.get(), step);
    if (!answer.has_arrived) {
      if (has_timed_out) {
        Variant closed(g_dbus_connection_call_sync(connection.get(), kPortalName, answer.path.c_str(), kRequest,
                                                   "Close", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                                   nullptr, nullptr));
        return PortalError{PortalFailure::Declined,
                           "the desktop's screen-sharing dialog was not answered within 5 minutes"};
      }
      return PortalError{PortalFailure::Failed,
                         "the desktop's screen-sharing portal ended before it could " + std::string(step)};
    }
    if (auto refused = portal_response_error(answer.response, step)) return *refused;
    return std::move(answer.results);
  }
};

ScreenCastSession::ScreenCastSession(std::unique_ptr<Bus> bus) : bus_(std::move(bus)) {}

ScreenCastSession::~ScreenCastSession() {
  if (pipewire_descriptor_ >= 0) ::close(pipewire_descriptor_);
}

int ScreenCastSession::take_pipewire_descriptor() { return std::exchange(pipewire_descriptor_, -1); }

common::Result<std::unique_ptr<ScreenCastSession>, PortalError> ScreenCastSession::start(
    const ScreenCastRequest& request) {
  auto bus = std::make_unique<Bus>();
  GError* raw = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
  GlibError error(raw);
  if (address == nullptr) return unavailable("there is no D-Bus session bus (" + std::string(error->message) + ")");
  raw = nullptr;
  bus->connection.reset(g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &raw));
  g_free(address);
  error.reset(raw);
  if (!bus->connection) {
    return unavailable("the D-Bus session bus does not answer (" + std::string(error->message) + ")");
  }
  g_dbus_connection_set_exit_on_close(bus->connection.get(), FALSE);
  std::string sender = g_dbus_connection_get_unique_name(bus->connection.get());
  if (!sender.empty() && sender.front() == ':') sender.erase(0, 1);
  for (char& c : sender) {
    if (c == '.') c = '_';
  }
  bus->sender = sender;

  auto version = bus->property("version");
  if (!version) return version.error();
  const std::uint32_t screen_cast_version = g_variant_get_uint32(version->get());
  if (auto too_old = screen_cast_version_error(screen_cast_version)) return *too_old;
  auto source_types = bus->property("AvailableSourceTypes");
  if (!source_types) return source_types.error();
  const std::uint32_t offered_types = g_variant_get_uint32(source_types->get()) & request.source_types;
  if (offered_types == 0) {
    return unavailable(request.source_types == kSourceWindow
                           ? "the desktop's screen-sharing portal cannot share single windows"
                           : "the desktop's screen-sharing portal cannot share displays");
  }
  auto cursor_modes = bus->property("AvailableCursorModes");
  if (!cursor_modes) return cursor_modes.error();
  const std::uint32_t cursor_mode = chosen_cursor_mode(g_variant_get_uint32(cursor_modes->get()), request.shows_cursor);

  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  const std::string session_token = bus->new_token();
  g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(session_token.c_str()));
  auto created = bus->request("CreateSession", &options, "open a screen-sharing session");
  if (!created) return created.error();
  const gchar* session_handle = nullptr;
  if (!g_variant_lookup(created->get(), "session_handle", "&s", &session_handle)) {
    return PortalError{PortalFailure::Failed, "the desktop's screen-sharing portal opened no session"};
  }
  bus->session_handle = session_handle;

  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(offered_types));
  g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
  if (cursor_mode != 0) g_variant_builder_add(&options, "{sv}", "cursor_mode", g_variant_new_uint32(cursor_mode));
  if (screen_cast_version >= kPersistentScreenCastVersion) {
    g_variant_builder_add(&options, "{sv}", "persist_mode", g_variant_new_uint32(kPersistUntilRevoked));
    if (request.restore_token) {
      g_variant_builder_add(&options, "{sv}", "restore_token", g_variant_new_string(request.restore_token->c_str()));
    }
  }
  auto selected = bus->request("SelectSources", &options, "choose what to share");
  if (!selected) return selected.error();

  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  auto started = bus->request("Start", &options, "start the screen sharing");
  if (!started) return started.error();

  std::unique_ptr<ScreenCastSession> session(new ScreenCastSession(std::move(bus)));
  session->streams_ = streams_of(started->get());
  if (session->streams_.empty()) {
    return PortalError{PortalFailure::Failed, "the desktop's screen-sharing portal shared no stream"};
  }
  const gchar* restore_token = nullptr;
  if (g_variant_lookup(started->get(), "restore_token", "&s", &restore_token)) session->restore_token_ = restore_token;
  session->cursor_mode_ = cursor_mode;

  GUnixFDList* descriptors = nullptr;
  raw = nullptr;
  GVariantBuilder no_options;
  g_variant_builder_init(&no_options, G_VARIANT_TYPE_VARDICT);
  Variant remote(g_dbus_connection_call_with_unix_fd_list_sync(
      session->bus_->connection.get(), kPortalName, kPortalPath, kScreenCast, "OpenPipeWireRemote",
      g_variant_new("(oa{sv})", session->bus_->session_handle.c_str(), &no_options), G_VARIANT_TYPE("(h)"),
      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &descriptors, nullptr, &raw));
  error.reset(raw);
  std::unique_ptr<GUnixFDList, GObjectUnref> owned_descriptors(descriptors);
  if (!remote) return call_failure(error.get(), "open the screen's stream");
  gint32 index = -1;
  g_variant_get(remote.get(), "(h)", &index);
  raw = nullptr;
  const int descriptor = descriptors == nullptr ? -1 : g_unix_fd_list_get(descriptors, index, &raw);
  error.reset(raw);
  if (descriptor < 0) {
    return PortalError{PortalFailure::Failed, "the desktop's screen-sharing portal gave no stream connection"};
  }
  session->pipewire_descriptor_ = descriptor;
  return session;
}

}  // namespace vantorix::platform::linux
