/*
 * Asks the X server about its top-level windows and turns the answers into WindowInfo records,
 * then gathers the processes that own them. read_windows() interns the atoms first, because both
 * the window list and the property requests are built from them. It then sends a batch of requests
 * per window and collects the replies in a second pass, where small helpers derive title, layer
 * and owner from the raw properties. Nothing is kept between calls, so each result is a snapshot
 * that can be out of date as soon as it is returned.
 */
#include "platform/linux/x11_window_list.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantorix::platform::linux {

namespace {

// The layers of ordinary windows and of what floats above them, in the order of the desktop's
// stacking: desktop < normal < floating < dock < menu < tooltip.
constexpr std::int32_t kDesktopLayer = -1000;
constexpr std::int32_t kNormalLayer = 0;
constexpr std::int32_t kFloatingLayer = 3;
constexpr std::int32_t kDockLayer = 20;
constexpr std::int32_t kMenuLayer = 101;
constexpr std::int32_t kTooltipLayer = 102;

// Indexes both kAtomNames and an Atoms array. A new entry must take the same position here and in
// the name table, and stay before kAtomCount, which sizes both.
enum AtomIndex : std::size_t {
  kClientListStacking,
  kWmName,
  kUtf8String,
  kWmPid,
  kWindowType,
  kTypeDesktop,
  kTypeDock,
  kTypeToolbar,
  kTypeMenu,
  kTypeDropdownMenu,
  kTypePopupMenu,
  kTypeTooltip,
  kTypeNotification,
  kTypeCombo,
  kTypeDnd,
  kWmState,
  kStateHidden,
  kStateAbove,
  kAtomCount
};

// In the order of AtomIndex. A name missing at the end would still compile, since the array fills
// up with empty views.
constexpr std::array<std::string_view, kAtomCount> kAtomNames = {
    "_NET_CLIENT_LIST_STACKING", "_NET_WM_NAME",
    "UTF8_STRING",               "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE",       "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK",  "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_MENU",  "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION", "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_DND",   "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",      "_NET_WM_STATE_ABOVE",
};

using Atoms = std::array<xcb_atom_t, kAtomCount>;

Atoms intern_atoms(xcb_connection_t* c) {
  std::array<xcb_intern_atom_cookie_t, kAtomCount> cookies{};
  for (std::size_t i = 0; i < kAtomCount; ++i) {
    // The 0 makes the server create names it does not know yet, so an atom comes out as
    // XCB_ATOM_NONE only when its request failed.
    cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(kAtomNames[i].size()), kAtomNames[i].data());
  }
  Atoms atoms{};
  for (std::size_t i = 0; i < kAtomCount; ++i) {
    auto answer = reply(xcb_intern_atom_reply, c, cookies[i]);
    atoms[i] = answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  return atoms;
}

// Only sends the request; take_property() collects the answer. The length counts 32-bit units, so
// at most 4096 bytes of a value arrive and a longer one is cut there.
xcb_get_property_cookie_t ask_property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  return xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
}

// Owns the reply, while bytes() and items() only point into it: neither view may outlive the
// Property. A failed request, an absent property (format 0) and an empty value all read as no
// value.
struct Property {
  Reply<xcb_get_property_reply_t> answer;

  bool has_value() const { return answer && answer->format != 0 && xcb_get_property_value_length(answer.get()) > 0; }
  std::string_view bytes() const {
    if (!has_value()) return {};
    return {static_cast<const char*>(xcb_get_property_value(answer.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(answer.get()))};
  }
  template <class T>
  std::span<const T> items() const {
    // The server states the element width in bits. Reading a value of another width as T would run
    // past its end, as value_len counts elements of the stated width, so a mismatch gives an empty
    // span.
    if (!has_value() || answer->format != sizeof(T) * 8) return {};
    return {static_cast<const T*>(xcb_get_property_value(answer.get())), answer->value_len};
  }
};

Property take_property(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
  return {reply(xcb_get_property_reply, c, cookie)};
}

// STRING properties are Latin-1.
std::string latin1_to_utf8(std::string_view text) {
  std::string out;
  for (unsigned char ch : text) {
    if (ch < 0x80) {
      out.push_back(static_cast<char>(ch));
    } else {
      // Code points 0x80 to 0xFF take two bytes in UTF-8: the top two bits go into the first, the
      // low six into the second. 0xE9 becomes 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
      out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
  }
  return out;
}

std::string trimmed_at_nul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

// The _NET_WM_NAME title wins when it has a value, and is passed on as it stands. WM_NAME is
// converted only when its type says STRING; other types keep their bytes. No title at all is
// nullopt, which differs from an empty one.
std::optional<std::string> title_of(const Property& net_name, const Property& wm_name) {
  if (net_name.has_value()) return trimmed_at_nul(net_name.bytes());
  if (!wm_name.has_value()) return std::nullopt;
  if (wm_name.answer->type == XCB_ATOM_STRING) return latin1_to_utf8(trimmed_at_nul(wm_name.bytes()));
  return trimmed_at_nul(wm_name.bytes());
}

// WM_CLASS holds the instance and then the class name, each ending in NUL.
std::string application_name(const Property& wm_class, std::int32_t process_id) {
  std::string_view both = wm_class.bytes();
  std::string_view instance = both.substr(0, both.find('\0'));
  // For "xterm\0XTerm\0" the instance is "xterm" and the rest starts at "XTerm". Without a NUL the
  // instance fills the whole value, and the size check keeps substr() from starting past the end,
  // which would throw.
  std::string_view rest = instance.size() < both.size() ? both.substr(instance.size() + 1) : std::string_view{};
  std::string_view class_name = rest.substr(0, rest.find('\0'));
  if (!class_name.empty()) return latin1_to_utf8(class_name);
  if (!instance.empty()) return latin1_to_utf8(instance);
  std::string command;
  // The extraction stops at the first white space, so only the first word of a command name is
  // kept. If the file cannot be read the name stays empty.
  std::ifstream("/proc/" + std::to_string(process_id) + "/comm") >> command;
  return command;
}

bool holds(std::span<const std::uint32_t> atoms, xcb_atom_t wanted) {
  return wanted != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

// The first match decides, so the order matters: an explicit type goes before override-redirect,
// which goes before the "above" state. An override-redirect tooltip thus gets 102 and not the
// menu's 101, and a dock that is also kept above stays at 20.
std::int32_t layer_of(const Atoms& atoms, const Property& type, const Property& state, bool is_override_redirect) {
  auto types = type.items<std::uint32_t>();
  if (holds(types, atoms[kTypeDesktop])) return kDesktopLayer;
  if (holds(types, atoms[kTypeDock]) || holds(types, atoms[kTypeToolbar])) return kDockLayer;
  for (auto menu : {kTypeMenu, kTypeDropdownMenu, kTypePopupMenu, kTypeCombo, kTypeDnd}) {
    if (holds(types, atoms[menu])) return kMenuLayer;
  }
  if (holds(types, atoms[kTypeTooltip]) || holds(types, atoms[kTypeNotification])) return kTooltipLayer;
  if (is_override_redirect) return kMenuLayer;
  if (holds(state.items<std::uint32_t>(), atoms[kStateAbove])) return kFloatingLayer;
  return kNormalLayer;
}

std::vector<xcb_window_t> windows_front_to_back(xcb_connection_t* c, xcb_window_t root, const Atoms& atoms) {
  std::vector<xcb_window_t> windows;
  if (atoms[kClientListStacking] != XCB_ATOM_NONE) {
    // The limit of 4096 units is one per window id. Asking for type WINDOW makes the server send
    // no data for a property of another type, which then counts as an empty list.
    auto cookie = xcb_get_property(c, 0, root, atoms[kClientListStacking], XCB_ATOM_WINDOW, 0, 4096);
    Property list = take_property(c, cookie);
    auto items = list.items<std::uint32_t>();
    windows.assign(items.begin(), items.end());
  }
  // The atom exists even when no window manager runs, because intern_atoms() creates it, so it is
  // the empty list that leads to the root's children.
  if (windows.empty()) {
    if (auto tree = reply(xcb_query_tree_reply, c, xcb_query_tree(c, root))) {
      const xcb_window_t* children = xcb_query_tree_children(tree.get());
      windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
    }
  }
  // Both lists run bottom to top.
  std::reverse(windows.begin(), windows.end());
  return windows;
}

struct Requests {
  xcb_window_t window;
  xcb_get_window_attributes_cookie_t attributes;
  xcb_get_geometry_cookie_t geometry;
  xcb_translate_coordinates_cookie_t origin;
  xcb_get_property_cookie_t net_name, wm_name, pid, wm_class, type, state;
};

}  // namespace

std::vector<WindowInfo> read_windows(const X11Connection& connection) {
  if (!connection.is_alive()) return {};
  xcb_connection_t* c = connection.get();
  const Atoms atoms = intern_atoms(c);
  const std::vector<xcb_window_t> ids = windows_front_to_back(c, connection.root(), atoms);

  // Every question goes out before the first answer is read: one round trip for all windows.
  std::vector<Requests> requests;
  requests.reserve(ids.size());
  for (xcb_window_t id : ids) {
    requests.push_back({.window = id,
                        .attributes = xcb_get_window_attributes(c, id),
                        .geometry = xcb_get_geometry(c, id),
                        .origin = xcb_translate_coordinates(c, id, connection.root(), 0, 0),
                        .net_name = ask_property(c, id, atoms[kWmName]),
                        .wm_name = ask_property(c, id, XCB_ATOM_WM_NAME),
                        .pid = ask_property(c, id, atoms[kWmPid]),
                        .wm_class = ask_property(c, id, XCB_ATOM_WM_CLASS),
                        .type = ask_property(c, id, atoms[kWindowType]),
                        .state = ask_property(c, id, atoms[kWmState])});
  }

  std::vector<WindowInfo> windows;
  for (const auto& request : requests) {
    // All nine replies are taken before the loop may skip this window. A reply left unread would
    // stay queued inside the connection.
    auto attributes = reply(xcb_get_window_attributes_reply, c, request.attributes);
    auto geometry = reply(xcb_get_geometry_reply, c, request.geometry);
    auto origin = reply(xcb_translate_coordinates_reply, c, request.origin);
    Property net_name = take_property(c, request.net_name);
    Property wm_name = take_property(c, request.wm_name);
    Property pid = take_property(c, request.pid);
    Property wm_class = take_property(c, request.wm_class);
    Property type = take_property(c, request.type);
    Property state = take_property(c, request.state);
    if (!attributes || !geometry || !origin) continue;
    // Input-only windows have no picture of their own, so they are not listed.
    if (attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY) continue;

    // The position comes from the translated origin, since xcb_get_geometry gives it relative to
    // the parent, which may be a window manager's frame. Width and height leave out the border. A
    // window is on screen only if it and its ancestors are mapped and its state does not say
    // hidden.
    WindowInfo window{
        .id = request.window,
        .title = title_of(net_name, wm_name),
        .frame = {static_cast<double>(origin->dst_x), static_cast<double>(origin->dst_y),
                  static_cast<double>(geometry->width), static_cast<double>(geometry->height)},
        .is_on_screen = attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                        !holds(state.items<std::uint32_t>(), atoms[kStateHidden]),
        .layer = layer_of(atoms, type, state, attributes->override_redirect != 0),
        .owner = std::nullopt};
    // Without a usable process id the window is still listed, but has no owner and so adds nothing
    // to applications_of().
    if (auto pids = pid.items<std::uint32_t>(); !pids.empty() && pids[0] > 0) {
      auto process_id = static_cast<std::int32_t>(pids[0]);
      window.owner = ApplicationInfo{process_id, application_name(wm_class, process_id)};
    }
    windows.push_back(std::move(window));
  }
  return windows;
}

std::vector<ApplicationInfo> applications_of(const std::vector<WindowInfo>& windows) {
  std::vector<ApplicationInfo> applications;
  for (const auto& window : windows) {
    if (!window.owner) continue;
    // Processes are told apart by id alone: when windows of one process carry different class
    // names, the first window's name stays.
    bool is_known = std::any_of(applications.begin(), applications.end(),
                                [&](const ApplicationInfo& a) { return a.process_id == window.owner->process_id; });
    if (!is_known) applications.push_back(*window.owner);
  }
  return applications;
}

}  // namespace vantorix::platform::linux
