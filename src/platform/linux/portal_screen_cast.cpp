/*
 * Opens a screen-sharing session with the desktop portal over D-Bus and keeps its streams, restore
 * token and one PipeWire descriptor. A start reads what the portal offers, creates the session,
 * selects the sources, starts the sharing and fetches the descriptor, and each step needs the one
 * before it. The bus connection and the session handle live in one object, so dropping that object
 * when a start fails also closes a session already opened.
 */
#include "platform/linux/portal_screen_cast.h"

#include "platform/linux/glib_handles.h"
#include "platform/linux/portal_bus.h"

#include <gio/gunixfdlist.h>

#include <unistd.h>

#include <string_view>
#include <utility>

namespace vantorix::platform::linux {

namespace {

constexpr const char* kScreenCast = "org.freedesktop.portal.ScreenCast";
constexpr int kCallTimeoutMs = 5000;
// The portal forgets the permission only when the person revokes it.
constexpr std::uint32_t kPersistUntilRevoked = 2;

PortalError unavailable(std::string why) { return PortalError{PortalFailure::Unavailable, std::move(why)}; }

// Reads the whole pair and returns one half: with position (1920, 0), member 0 gives 1920 and
// member 1 gives 0. A missing key or a value of another type gives none, which stays distinct from
// a real 0.
std::optional<std::int32_t> pair_member(GVariant* properties, const char* key, int member) {
  std::int32_t first = 0;
  std::int32_t second = 0;
  if (!g_variant_lookup(properties, key, "(ii)", &first, &second)) return std::nullopt;
  return member == 0 ? first : second;
}

std::vector<PortalStream> streams_of(GVariant* results) {
  std::vector<PortalStream> streams;
  // The lookup also checks the type, so a missing or differently shaped list gives an empty
  // vector, which start() turns into a failure.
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

// What the portal on `portal` offers: its version (checked) and the source types it can share.
struct ScreenCastOffer {
  std::uint32_t version = 0;
  std::uint32_t source_types = 0;
};

// The version is judged before the source types are asked for, so a portal that is too old is
// reported as exactly that.
common::Result<ScreenCastOffer, PortalError> read_offer(PortalBus& portal) {
  auto version = portal.property(kScreenCast, "version");
  if (!version) return version.error();
  const std::uint32_t screen_cast_version = g_variant_get_uint32(version->get());
  if (auto too_old = screen_cast_version_error(screen_cast_version)) return *too_old;
  auto source_types = portal.property(kScreenCast, "AvailableSourceTypes");
  if (!source_types) return source_types.error();
  return ScreenCastOffer{.version = screen_cast_version, .source_types = g_variant_get_uint32(source_types->get())};
}

}  // namespace

common::Result<std::uint32_t, PortalError> offered_source_types() {
  auto portal = PortalBus::open();
  if (!portal) return portal.error();
  auto offer = read_offer(**portal);
  if (!offer) return offer.error();
  return offer->source_types;
}

// The session's own connection to the session bus, and the session opened on it.
struct ScreenCastSession::Bus {
  std::unique_ptr<PortalBus> portal;
  // Empty until CreateSession has answered; the destructor and call() both go by that.
  std::string session_handle;

  // Runs before the members are destroyed, so the connection still exists for Close. Without a
  // handle no session was opened. A failed Close is ignored, since a destructor has nobody to
  // report it to.
  ~Bus() {
    if (session_handle.empty()) return;
    Variant closed(g_dbus_connection_call_sync(portal->connection(), kPortalName, session_handle.c_str(),
                                               "org.freedesktop.portal.Session", "Close", nullptr, nullptr,
                                               G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, nullptr));
  }

  common::Result<Variant, PortalError> property(const char* name) { return portal->property(kScreenCast, name); }

  // A ScreenCast method on the open session (with an empty parent window for Start).
  common::Result<Variant, PortalError> call(const char* method, GVariantBuilder* options, std::string_view step) {
    const std::string handle = session_handle;
    const bool is_start = std::string_view(method) == "Start";
    return portal->request(
        kScreenCast, method, options,
        [&](GVariant* finished) {
          // The handle decides the arguments: none yet means CreateSession, which takes the
          // options alone; Start takes handle, parent window and options; SelectSources takes
          // handle and options. A method with another signature would need a case of its own.
          if (handle.empty()) return g_variant_new("(@a{sv})", finished);
          if (is_start) return g_variant_new("(os@a{sv})", handle.c_str(), "", finished);
          return g_variant_new("(o@a{sv})", handle.c_str(), finished);
        },
        step);
  }
};

ScreenCastSession::ScreenCastSession(std::unique_ptr<Bus> bus) : bus_(std::move(bus)) {}

// Closes the descriptor only if nobody took it. The bus member goes after this body and closes the
// portal's session.
ScreenCastSession::~ScreenCastSession() {
  if (pipewire_descriptor_ >= 0) ::close(pipewire_descriptor_);
}

int ScreenCastSession::take_pipewire_descriptor() { return std::exchange(pipewire_descriptor_, -1); }

common::Result<std::unique_ptr<ScreenCastSession>, PortalError> ScreenCastSession::start(
    const ScreenCastRequest& request) {
  auto portal = PortalBus::open();
  if (!portal) return portal.error();
  auto bus = std::make_unique<Bus>();
  bus->portal = std::move(*portal);

  auto offer = read_offer(*bus->portal);
  if (!offer) return offer.error();
  const std::uint32_t screen_cast_version = offer->version;
  // Only types both asked for and offered remain: an offer of 3 (monitor and window) to a request
  // for 1 leaves 1, while an offer of 1 to a request for 2 leaves 0 and fails before any session
  // is created.
  const std::uint32_t offered_types = offer->source_types & request.source_types;
  if (offered_types == 0) {
    return unavailable(request.source_types == kSourceWindow
                           ? std::string(kNoWindowSharing)
                           : "the desktop's screen-sharing portal cannot share displays");
  }
  auto cursor_modes = bus->property("AvailableCursorModes");
  if (!cursor_modes) return cursor_modes.error();
  const std::uint32_t cursor_mode = chosen_cursor_mode(g_variant_get_uint32(cursor_modes->get()), request.shows_cursor);

  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  const std::string session_token = bus->portal->new_token();
  g_variant_builder_add(&options, "{sv}", "session_handle_token", g_variant_new_string(session_token.c_str()));
  auto created = bus->call("CreateSession", &options, "open a screen-sharing session");
  if (!created) return created.error();
  const gchar* session_handle = nullptr;
  if (!g_variant_lookup(created->get(), "session_handle", "&s", &session_handle)) {
    return PortalError{PortalFailure::Failed, "the desktop's screen-sharing portal opened no session"};
  }
  // Copied, because the looked-up string belongs to the reply. From here on every early return
  // closes the session through the destructor of Bus.
  bus->session_handle = session_handle;

  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "types", g_variant_new_uint32(offered_types));
  g_variant_builder_add(&options, "{sv}", "multiple", g_variant_new_boolean(FALSE));
  // A mode of 0 is not sent, which leaves the choice to the portal.
  if (cursor_mode != 0) g_variant_builder_add(&options, "{sv}", "cursor_mode", g_variant_new_uint32(cursor_mode));
  // Older portals get neither option, so a restore token in the request goes unused there.
  if (screen_cast_version >= kPersistentScreenCastVersion) {
    g_variant_builder_add(&options, "{sv}", "persist_mode", g_variant_new_uint32(kPersistUntilRevoked));
    if (request.restore_token) {
      g_variant_builder_add(&options, "{sv}", "restore_token", g_variant_new_string(request.restore_token->c_str()));
    }
  }
  auto selected = bus->call("SelectSources", &options, "choose what to share");
  if (!selected) return selected.error();

  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  auto started = bus->call("Start", &options, "start the screen sharing");
  if (!started) return started.error();

  std::unique_ptr<ScreenCastSession> session(new ScreenCastSession(std::move(bus)));
  session->streams_ = streams_of(started->get());
  // PortalScreenFrames takes the first stream without checking, so a session must not be returned
  // without one.
  if (session->streams_.empty()) {
    return PortalError{PortalFailure::Failed, "the desktop's screen-sharing portal shared no stream"};
  }
  const gchar* restore_token = nullptr;
  if (g_variant_lookup(started->get(), "restore_token", "&s", &restore_token)) session->restore_token_ = restore_token;
  session->cursor_mode_ = cursor_mode;

  GUnixFDList* descriptors = nullptr;
  GError* raw = nullptr;
  GVariantBuilder no_options;
  g_variant_builder_init(&no_options, G_VARIANT_TYPE_VARDICT);
  // This call answers directly, not through a Request object. Its reply holds only an index; the
  // descriptor itself travels in the separate list.
  Variant remote(g_dbus_connection_call_with_unix_fd_list_sync(
      session->bus_->portal->connection(), kPortalName, kPortalPath, kScreenCast, "OpenPipeWireRemote",
      g_variant_new("(oa{sv})", session->bus_->session_handle.c_str(), &no_options), G_VARIANT_TYPE("(h)"),
      G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &descriptors, nullptr, &raw));
  GlibError error(raw);
  std::unique_ptr<GUnixFDList, GObjectUnref> owned_descriptors(descriptors);
  if (!remote) return portal_call_failure(error.get(), "open the screen's stream");
  gint32 index = -1;
  g_variant_get(remote.get(), "(h)", &index);
  raw = nullptr;
  // Gives a duplicate, which outlives the list and must be closed by its holder. Without a list
  // the result is -1 and the start fails.
  const int descriptor = descriptors == nullptr ? -1 : g_unix_fd_list_get(descriptors, index, &raw);
  error.reset(raw);
  if (descriptor < 0) {
    return PortalError{PortalFailure::Failed, "the desktop's screen-sharing portal gave no stream connection"};
  }
  session->pipewire_descriptor_ = descriptor;
  return session;
}

}  // namespace vantorix::platform::linux
