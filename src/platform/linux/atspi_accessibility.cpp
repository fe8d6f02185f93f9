#include "platform/linux/atspi_accessibility.h"

#include "common/guarded.h"
#include "platform/linux/atspi_focus.h"
#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_window_list.h"

#include <atspi/atspi-constants.h>
#include <gio/gio.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace vantorix::platform::linux {

namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kNullPath = "/org/a11y/atspi/null";
constexpr int kBusAnswerMs = 2000;
constexpr std::size_t kChainLength = 7;
constexpr std::size_t kUrlWalk = 40;
constexpr std::size_t kAtPointDepth = 32;

struct ObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
  void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using Connection = std::unique_ptr<GDBusConnection, ObjectUnref>;
using Variant = std::unique_ptr<GVariant, VariantUnref>;
using Error = std::unique_ptr<GError, ErrorFree>;

// An object on the accessibility bus.
struct ObjectRef {
  std::string bus;
  std::string path;
  bool is_null() const { return bus.empty() || path == kNullPath; }
  friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

ObjectRef ref_of(GVariant* so) {
  const gchar* bus = nullptr;
  const gchar* path = nullptr;
  g_variant_get(so, "(&s&o)", &bus, &path);
  return {bus, path};
}

Variant call(GDBusConnection* connection, const std::string& bus, const std::string& path, const char* interface,
             const char* method, GVariant* parameters, const char* reply_type, int timeout_ms) {
  GError* raw = nullptr;
  Variant reply(g_dbus_connection_call_sync(connection, bus.c_str(), path.c_str(), interface, method, parameters,
                                            reply_type ? G_VARIANT_TYPE(reply_type) : nullptr, G_DBUS_CALL_FLAGS_NONE,
                                            timeout_ms, nullptr, &raw));
  Error error(raw);
  return reply;
}

Variant property(GDBusConnection* connection, const ObjectRef& object, const char* interface, const char* name,
                 int timeout_ms) {
  Variant reply = call(connection, object.bus, object.path, "org.freedesktop.DBus.Properties", "Get",
                       g_variant_new("(ss)", interface, name), "(v)", timeout_ms);
  if (!reply) return nullptr;
  GVariant* inner = nullptr;
  g_variant_get(reply.get(), "(v)", &inner);
  return Variant(inner);
}

std::optional<std::string> non_blank(const gchar* text) {
  if (text == nullptr) return std::nullopt;
  for (const gchar* c = text; *c != '\0'; ++c) {
    if (!g_ascii_isspace(*c)) return std::string(text);
  }
  return std::nullopt;
}

// AT-SPI roles in the role vocabulary of guide steps.
std::string ax_role(guint32 role, bool is_multi_line, guint32 parent_role) {
  static const std::map<guint32, std::string_view> kRoles = {
      {ATSPI_ROLE_PUSH_BUTTON, "AXButton"},
      {ATSPI_ROLE_PUSH_BUTTON_MENU, "AXMenuButton"},
      {ATSPI_ROLE_TOGGLE_BUTTON, "AXToggle"},
      {ATSPI_ROLE_CHECK_BOX, "AXCheckBox"},
      {ATSPI_ROLE_RADIO_BUTTON, "AXRadioButton"},
      {ATSPI_ROLE_MENU_ITEM, "AXMenuItem"},
      {ATSPI_ROLE_CHECK_MENU_ITEM, "AXMenuItem"},
      {ATSPI_ROLE_RADIO_MENU_ITEM, "AXMenuItem"},
      {ATSPI_ROLE_TEAROFF_MENU_ITEM, "AXMenuItem"},
      {ATSPI_ROLE_COMBO_BOX, "AXPopUpButton"},
      {ATSPI_ROLE_LINK, "AXLink"},
      {ATSPI_ROLE_PAGE_TAB, "AXTab"},
      {ATSPI_ROLE_PAGE_TAB_LIST, "AXTabGroup"},
      {ATSPI_ROLE_PASSWORD_TEXT, "AXSecureTextField"},
      {ATSPI_ROLE_SPIN_BUTTON, "AXIncrementor"},
      {ATSPI_ROLE_SLIDER, "AXSlider"},
      {ATSPI_ROLE_SCROLL_BAR, "AXScrollBar"},
      {ATSPI_ROLE_LIST_ITEM, "AXListItem"},
      {ATSPI_ROLE_TABLE_CELL, "AXCell"},
      {ATSPI_ROLE_TABLE_ROW, "AXRow"},
      {ATSPI_ROLE_TREE_ITEM, "AXTreeItem"},
      {ATSPI_ROLE_LABEL, "AXStaticText"},
      {ATSPI_ROLE_STATIC, "AXStaticText"},
      {ATSPI_ROLE_PARAGRAPH, "AXStaticText"},
      {ATSPI_ROLE_HEADING, "AXHeading"},
      {ATSPI_ROLE_IMAGE, "AXImage"},
      {ATSPI_ROLE_ICON, "AXImage"},
      {ATSPI_ROLE_FRAME, "AXWindow"},
      {ATSPI_ROLE_WINDOW, "AXWindow"},
      {ATSPI_ROLE_DIALOG, "AXWindow"},
      {ATSPI_ROLE_ALERT, "AXWindow"},
      {ATSPI_ROLE_DOCUMENT_WEB, "AXWebArea"},
      {ATSPI_ROLE_APPLICATION, "AXApplication"},
      {ATSPI_ROLE_MENU_BAR, "AXMenuBar"},
      {ATSPI_ROLE_TOOL_BAR, "AXToolbar"},
      {ATSPI_ROLE_LIST, "AXList"},
      {ATSPI_ROLE_LIST_BOX, "AXList"},
      {ATSPI_ROLE_TABLE, "AXTable"},
      {ATSPI_ROLE_TREE_TABLE, "AXOutline"},
      {ATSPI_ROLE_PANEL, "AXGroup"},
      {ATSPI_ROLE_FILLER, "AXGroup"},
      {ATSPI_ROLE_SCROLL_PANE, "AXScrollArea"},
      {ATSPI_ROLE_SEPARATOR, "AXSplitter"},
  };
  if (role == ATSPI_ROLE_TEXT || role == ATSPI_ROLE_ENTRY) return is_multi_line ? "AXTextArea" : "AXTextField";
  if (role == ATSPI_ROLE_MENU) return parent_role == ATSPI_ROLE_MENU_BAR ? "AXMenuBarItem" : "AXMenu";
  if (auto found = kRoles.find(role); found != kRoles.end()) return std::string(found->second);
  return "AXUnknown";
}

bool is_toggle_role(guint32 role) {
  return role == ATSPI_ROLE_CHECK_BOX || role == ATSPI_ROLE_TOGGLE_BUTTON || role == ATSPI_ROLE_RADIO_BUTTON ||
         role == ATSPI_ROLE_CHECK_MENU_ITEM || role == ATSPI_ROLE_RADIO_MENU_ITEM;
}

bool has_state(GVariant* states, AtspiStateType state) {
  GVariantIter* iter = nullptr;
  g_variant_get(states, "(au)", &iter);
  guint32 word = 0;
  guint index = 0;
  bool found = false;
  while (g_variant_iter_next(iter, "u", &word)) {
    if (index == static_cast<guint>(state) / 32) found = (word >> (static_cast<guint>(state) % 32)) & 1U;
    ++index;
  }
  g_variant_iter_free(iter);
  return found;
}

std::string number_text(double value) {
  if (std::isnan(value)) return "0";
  if (value == std::floor(value) && std::abs(value) < 9.2e18) return std::to_string(static_cast<long long>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace

// The connection to the accessibility bus, opened at the first question.
class AtspiBus {
 public:
  GDBusConnection* get() {
    std::lock_guard lock(mutex_);
    if (connection_ && !g_dbus_connection_is_closed(connection_.get())) return connection_.get();
    connection_.reset();
    GError* raw = nullptr;
    Connection session(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    Error error(raw);
    if (!session) return nullptr;
    Variant address = call(session.get(), "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr, "(s)",
                           kBusAnswerMs);
    if (!address) return nullptr;
    const gchar* text = nullptr;
    g_variant_get(address.get(), "(&s)", &text);
    raw = nullptr;
    connection_.reset(g_dbus_connection_new_for_address_sync(
        text,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &raw));
    error.reset(raw);
    return connection_.get();
  }

 private:
  std::mutex mutex_;
  Connection connection_;
};

namespace {

// Reads what one object says of itself, each answer bounded by the reply time-out.
class Reader {
 public:
  Reader(GDBusConnection* bus, int timeout_ms) : bus_(bus), timeout_ms_(timeout_ms) {}

  Variant call(const ObjectRef& o, const char* interface, const char* method, GVariant* parameters, const char* type) {
    return linux::call(bus_, o.bus, o.path, interface, method, parameters, type, timeout_ms_);
  }

  std::optional<guint32> role(const ObjectRef& o) {
    Variant reply = call(o, kAccessible, "GetRole", nullptr, "(u)");
    if (!reply) return std::nullopt;
    guint32 role = 0;
    g_variant_get(reply.get(), "(u)", &role);
    return role;
  }

  std::optional<std::string> text_property(const ObjectRef& o, const char* name) {
    Variant value = property(bus_, o, kAccessible, name, timeout_ms_);
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)) return std::nullopt;
    return non_blank(g_variant_get_string(value.get(), nullptr));
  }

  std::optional<ObjectRef> parent(const ObjectRef& o) {
    Variant value = property(bus_, o, kAccessible, "Parent", timeout_ms_);
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE("(so)"))) return std::nullopt;
    ObjectRef parent = ref_of(value.get());
    if (parent.is_null() || parent == o) return std::nullopt;
    return parent;
  }

  std::vector<std::string> interfaces(const ObjectRef& o) {
    std::vector<std::string> names;
    Variant reply = call(o, kAccessible, "GetInterfaces", nullptr, "(as)");
    if (!reply) return names;
    GVariantIter* iter = nullptr;
    g_variant_get(reply.get(), "(as)", &iter);
    const gchar* name = nullptr;
    while (g_variant_iter_next(iter, "&s", &name)) names.emplace_back(name);
    g_variant_iter_free(iter);
    return names;
  }

  Variant states(const ObjectRef& o) { return call(o, kAccessible, "GetState", nullptr, "(au)"); }

  std::optional<std::string> attribute(const ObjectRef& o, const char* key) {
    Variant reply = call(o, kAccessible, "GetAttributes", nullptr, "(a{ss})");
    if (!reply) return std::nullopt;
    GVariant* map = g_variant_get_child_value(reply.get(), 0);
    const gchar* value = nullptr;
    std::optional<std::string> found;
    if (g_variant_lookup(map, key, "&s", &value)) found = non_blank(value);
    g_variant_unref(map);
    return found;
  }

  std::optional<Rect> extents(const ObjectRef& o) {
    Variant reply = call(o, kComponent, "GetExtents", g_variant_new("(u)", ATSPI_COORD_TYPE_SCREEN), "((iiii))");
    if (!reply) return std::nullopt;
    gint x = 0, y = 0, width = 0, height = 0;
    g_variant_get(reply.get(), "((iiii))", &x, &y, &width, &height);
    if (width <= 0 || height <= 0) return std::nullopt;
    return Rect{double(x), double(y), double(width), double(height)};
  }

  std::optional<ObjectRef> child_at(const ObjectRef& o, Point p) {
    Variant reply =
        call(o, kComponent, "GetAccessibleAtPoint",
             g_variant_new("(iiu)", gint(std::lround(p.x)), gint(std::lround(p.y)), ATSPI_COORD_TYPE_SCREEN), "((so))");
    if (!reply) return std::nullopt;
    GVariant* inner = g_variant_get_child_value(reply.get(), 0);
    ObjectRef child = ref_of(inner);
    g_variant_unref(inner);
    if (child.is_null()) return std::nullopt;
    return child;
  }

  std::vector<ObjectRef> children(const ObjectRef& o) {
    std::vector<ObjectRef> out;
    Variant reply = call(o, kAccessible, "GetChildren", nullptr, "(a(so))");
    if (!reply) return out;
    GVariantIter* iter = nullptr;
    g_variant_get(reply.get(), "(a(so))", &iter);
    const gchar* bus = nullptr;
    const gchar* path = nullptr;
    while (g_variant_iter_next(iter, "(&s&o)", &bus, &path)) out.push_back({bus, path});
    g_variant_iter_free(iter);
    return out;
  }

  std::optional<std::string> text_content(const ObjectRef& o) {
    Variant reply = call(o, "org.a11y.atspi.Text", "GetText", g_variant_new("(ii)", 0, -1), "(s)");
    if (!reply) return std::nullopt;
    const gchar* text = nullptr;
    g_variant_get(reply.get(), "(&s)", &text);
    return non_blank(text);
  }

  std::optional<std::string> number_value(const ObjectRef& o) {
    Variant value = property(bus_, o, "org.a11y.atspi.Value", "CurrentValue", timeout_ms_);
    if (!value || !g_variant_is_of_type(value.get(), G_VARIANT_TYPE_DOUBLE)) return std::nullopt;
    return number_text(g_variant_get_double(value.get()));
  }

  std::optional<std::string> labelled_by_text(const ObjectRef& o) {
    Variant reply = call(o, kAccessible, "GetRelationSet", nullptr, "(a(ua(so)))");
    if (!reply) return std::nullopt;
    GVariantIter* relations = nullptr;
    g_variant_get(reply.get(), "(a(ua(so)))", &relations);
    guint32 type = 0;
    GVariantIter* targets = nullptr;
    std::optional<ObjectRef> label;
    while (!label && g_variant_iter_next(relations, "(ua(so))", &type, &targets)) {
      const gchar* bus = nullptr;
      const gchar* path = nullptr;
      if (type == ATSPI_RELATION_LABELLED_BY && g_variant_iter_next(targets, "(&s&o)", &bus, &path))
        label = ObjectRef{bus, path};
      g_variant_iter_free(targets);
    }
    g_variant_iter_free(relations);
    if (!label) return std::nullopt;
    if (auto text = text_content(*label)) return text;
    return text_property(*label, "Name");
  }

  std::optional<std::string> localized_role(const ObjectRef& o) {
    Variant reply = call(o, kAccessible, "GetLocalizedRoleName", nullptr, "(s)");
    if (!reply) return std::nullopt;
    const gchar* text = nullptr;
    g_variant_get(reply.get(), "(&s)", &text);
    return non_blank(text);
  }

  std::optional<std::string> document_url(const ObjectRef& o) {
    for (const char* key : {"DocURL", "URI"}) {
      Variant reply = call(o, "org.a11y.atspi.Document", "GetAttributeValue", g_variant_new("(s)", key), "(s)");
      if (!reply) continue;
      const gchar* text = nullptr;
      g_variant_get(reply.get(), "(&s)", &text);
      if (auto url = non_blank(text)) return url;
    }
    return std::nullopt;
  }

  std::optional<std::int32_t> process_of(const std::string& bus_name) {
    Variant reply =
        linux::call(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                    "GetConnectionUnixProcessID", g_variant_new("(s)", bus_name.c_str()), "(u)", timeout_ms_);
    if (!reply) return std::nullopt;
    guint32 pid = 0;
    g_variant_get(reply.get(), "(u)", &pid);
    return static_cast<std::int32_t>(pid);
  }

 private:
  GDBusConnection* bus_;  // kept open by the AtspiBus for the whole question
  int timeout_ms_;
};

AccessibleNode describe_node(Reader& reader, const ObjectRef& o, guint32 role, guint32 parent_role) {
  AccessibleNode node;
  const std::vector<std::string> interfaces = reader.interfaces(o);
  const auto has = [&](std::string_view name) {
    return std::find(interfaces.begin(), interfaces.end(), name) != interfaces.end();
  };
  Variant states = reader.states(o);
  const bool multi_line = states && has_state(states.get(), ATSPI_STATE_MULTI_LINE);
  node.title_element_text = reader.labelled_by_text(o);
  node.role = ax_role(role, multi_line, parent_role);
  node.role_description = reader.localized_role(o);
  node.title = reader.text_property(o, "Name");
  node.description = reader.text_property(o, "Description");
  if (is_toggle_role(role)) {
    if (states) node.value = has_state(states.get(), ATSPI_STATE_CHECKED) ? "1" : "0";
  } else if (has("org.a11y.atspi.Text")) {
    node.value = reader.text_content(o);
  } else if (has("org.a11y.atspi.Value")) {
    node.value = reader.number_value(o);
  }
  node.placeholder = reader.attribute(o, "placeholder-text");
  node.frame = reader.extents(o);
  return node;
}

std::optional<AccessibleElement> describe(Reader& reader, const ObjectRef& element) {
  AccessibleElement out;
  out.process_id = reader.process_of(element.bus).value_or(0);
  // The page address: the nearest web document above the element, within its window.
  ObjectRef walk = element;
  for (std::size_t i = 0; i < kUrlWalk; ++i) {
    auto role = reader.role(walk);
    if (!role || *role == ATSPI_ROLE_FRAME || *role == ATSPI_ROLE_WINDOW || *role == ATSPI_ROLE_APPLICATION) break;
    if (*role == ATSPI_ROLE_DOCUMENT_WEB) {
      out.document_url = reader.document_url(walk);
      break;
    }
    auto parent = reader.parent(walk);
    if (!parent) break;
    walk = *parent;
  }
  std::optional<ObjectRef> window;
  ObjectRef current = element;
  std::optional<guint32> role = reader.role(current);
  for (std::size_t i = 0; i < kChainLength && role; ++i) {
    if (*role == ATSPI_ROLE_APPLICATION || *role == ATSPI_ROLE_DESKTOP_FRAME) break;
    auto parent = reader.parent(current);
    const std::optional<guint32> parent_role = parent ? reader.role(*parent) : std::nullopt;
    out.chain.push_back(describe_node(reader, current, *role, parent_role.value_or(ATSPI_ROLE_INVALID)));
    if (out.chain.back().role == "AXWindow") {
      window = current;
      break;
    }
    if (!parent) break;
    current = *parent;
    role = parent_role;
  }
  if (out.chain.empty()) return std::nullopt;
  if (window) {
    out.window_title = reader.text_property(*window, "Name");
    out.window_frame = reader.extents(*window);
  }
  ObjectRef application{element.bus, "/org/a11y/atspi/accessible/root"};
  out.app_name = reader.text_property(application, "Name");
  return out;
}

}  // namespace

AtspiAccessibility::AtspiAccessibility(std::string display_name)
    : display_name_(std::move(display_name)),
      bus_(std::make_unique<AtspiBus>()),
      focus_(std::make_unique<AtspiFocus>()) {}

AtspiAccessibility::~AtspiAccessibility() = default;

bool AtspiAccessibility::is_allowed() {
  // GTK and WebKitGTK windows publish their tree on a running accessibility bus whatever the
  // desktop's accessibility switch (org.a11y.Status IsEnabled) says: the switch only asks other
  // toolkits to join. So the bus counts as on once its registry answers there.
  GDBusConnection* bus = bus_->get();
  if (bus == nullptr) return false;
  Variant children = property(bus, ObjectRef{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"},
                              kAccessible, "ChildCount", kBusAnswerMs);
  if (!children) return false;
  focus_->start();
  return true;
}

bool AtspiAccessibility::request_allowed() {
  GError* raw = nullptr;
  Connection session(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  Error error(raw);
  if (!session) return false;
  Variant set =
      call(session.get(), "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
           g_variant_new("(ssv)", "org.a11y.Status", "IsEnabled", g_variant_new_boolean(TRUE)), nullptr, kBusAnswerMs);
  return is_allowed();
}

std::optional<AccessibleElement> AtspiAccessibility::element_at(Point point, std::chrono::milliseconds reply_timeout) {
  GDBusConnection* bus = bus_->get();
  if (bus == nullptr) return std::nullopt;
  auto connection = X11Connection::open(display_name_);
  if (!connection) return std::nullopt;
  std::optional<WindowInfo> top;
  for (const WindowInfo& window : read_windows(*connection)) {
    if (window.is_on_screen && window.owner && window.frame.contains(point)) {
      top = window;
      break;
    }
  }
  if (!top) return std::nullopt;
  Reader reader(bus, static_cast<int>(reply_timeout.count()));
  for (const ObjectRef& application :
       reader.children(ObjectRef{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"})) {
    if (reader.process_of(application.bus) != top->owner->process_id) continue;
    for (const ObjectRef& frame : reader.children(application)) {
      auto extents = reader.extents(frame);
      if (!extents || !extents->contains(point)) continue;
      ObjectRef deepest = frame;
      for (std::size_t depth = 0; depth < kAtPointDepth; ++depth) {
        auto child = reader.child_at(deepest, point);
        if (!child || *child == deepest) break;
        deepest = *child;
      }
      return describe(reader, deepest);
    }
  }
  return std::nullopt;
}

std::optional<AccessibleElement> AtspiAccessibility::focused_element(std::chrono::milliseconds reply_timeout) {
  GDBusConnection* bus = bus_->get();
  if (bus == nullptr) return std::nullopt;
  auto focused = focus_->focused_object();
  if (!focused) return std::nullopt;
  Reader reader(bus, static_cast<int>(reply_timeout.count()));
  return describe(reader, ObjectRef{focused->bus_name, focused->path});
}

std::optional<FrontmostApplication> AtspiAccessibility::frontmost_application() {
  auto connection = X11Connection::open(display_name_);
  if (!connection) return std::nullopt;
  const std::vector<WindowInfo> windows = read_windows(*connection);
  auto active =
      reply(xcb_intern_atom_reply, connection->get(), xcb_intern_atom(connection->get(), 0, 18, "_NET_ACTIVE_WINDOW"));
  if (!active) return std::nullopt;
  auto value = reply(xcb_get_property_reply, connection->get(),
                     xcb_get_property(connection->get(), 0, connection->root(), active->atom, XCB_ATOM_WINDOW, 0, 1));
  if (!value || xcb_get_property_value_length(value.get()) < 4) return std::nullopt;
  const xcb_window_t id = *static_cast<const xcb_window_t*>(xcb_get_property_value(value.get()));
  for (const WindowInfo& window : windows) {
    if (window.id != id || !window.owner) continue;
    FrontmostApplication application{window.owner->process_id, std::nullopt};
    if (!window.owner->name.empty()) application.name = window.owner->name;
    return application;
  }
  return std::nullopt;
}

}  // namespace vantorix::platform::linux
