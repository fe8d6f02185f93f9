/*
 * Turns acts towards the desktop into compact JSON objects and hands each to the shared line file
 * as one line. Most methods build their object member by member and pass it to write(), which
 * drops it when there is no file. The ready line skips that path: it is made from a typed record
 * and goes to the file directly. The window and tray lines, the longest to build, look for the
 * file before they build anything. Optional values that are absent are written as null instead of
 * being left out, so a reader finds the same members each time.
 */
#include "app/host/host_log.h"

#include "common/json/json.h"
#include "library/project/path_text.h"
#include "screenshots/png_size.h"

namespace vantorix::app {

namespace json = common::json;

namespace {

// An absent number becomes null and not 0, since 0 is a real coordinate.
json::Value optional_number(const std::optional<double>& value) { return value ? json::Value(*value) : json::Value(); }

// Written in this key order, which the automation contract shows.
struct ReadyLine {
  std::string op;
  std::uint16_t port = 0;
  std::string control;
};
constexpr auto json_record(json::Tag<ReadyLine>) {
  return json::record<ReadyLine>("ReadyLine", json::required("op", &ReadyLine::op),
                                 json::required("port", &ReadyLine::port),
                                 json::required("control", &ReadyLine::control));
}

// Walks the menu depth first, calling itself for a submenu's rows, so the JSON nests as deep as
// the menu does. A separator gets its kind alone, an item without an accelerator gets a null one,
// and a submenu has no accelerator member.
json::Value menu_rows(const platform::TrayMenu& menu) {
  json::Value rows = json::Value::array({});
  for (const auto& row : menu) {
    json::Value line = json::Value::object();
    using Kind = platform::TrayMenuRow::Kind;
    line.set("kind", row.kind == Kind::Separator ? "separator" : row.kind == Kind::Item ? "item" : "submenu");
    if (row.kind != Kind::Separator) {
      line.set("id", row.id);
      line.set("label", row.label);
      line.set("enabled", row.enabled);
    }
    if (row.kind == Kind::Item)
      line.set("accelerator", row.accelerator ? json::Value(*row.accelerator) : json::Value());
    if (row.kind == Kind::Submenu) line.set("items", menu_rows(row.rows));
    rows.push_back(std::move(line));
  }
  return rows;
}

}  // namespace

void HostLog::ready(std::uint16_t port, const std::string& control_token) const {
  // The record is filled by position, so this list must follow the order of ReadyLine's fields.
  if (file_) file_->write_line(json::to_compact(ReadyLine{"ready", port, control_token}));
}

void HostLog::setup_done() const {
  json::Value line = json::Value::object();
  line.set("op", "setup-done");
  write(line);
}

void HostLog::act(std::string_view op) const {
  json::Value line = json::Value::object();
  line.set("op", op);
  write(line);
}

void HostLog::window_act(std::string_view op, std::string_view label) const {
  json::Value line = json::Value::object();
  line.set("op", op);
  line.set("label", label);
  write(line);
}

void HostLog::window(std::string_view op, const WindowRecord& window) const {
  if (!file_) return;
  const auto& c = window.config;
  json::Value line = json::Value::object();
  line.set("op", op);
  line.set("label", c.label);
  line.set("url", window.url);
  line.set("title", c.title);
  line.set("visible", c.visible);
  line.set("x", optional_number(c.x));
  line.set("y", optional_number(c.y));
  line.set("width", c.width);
  line.set("height", c.height);
  line.set("minWidth", optional_number(c.min_width));
  line.set("minHeight", optional_number(c.min_height));
  line.set("resizable", c.resizable);
  line.set("decorations", c.decorations);
  line.set("alwaysOnTop", c.always_on_top);
  line.set("focus", c.focus);
  line.set("transparent", c.transparent);
  line.set("shadow", c.shadow);
  line.set("allWorkspaces", c.visible_on_all_workspaces);
  line.set("ignoreMouse", c.ignores_mouse);
  line.set("titleBarOverlay", c.title_bar_overlay);
  // Stays null unless the window sets a position for its buttons.
  json::Value buttons;
  if (c.window_buttons) {
    buttons = json::Value::object();
    buttons.set("x", c.window_buttons->x);
    buttons.set("y", c.window_buttons->y);
  }
  line.set("windowButtons", std::move(buttons));
  line.set("firstMouse", c.accepts_first_mouse);
  // The cast gives the JSON a plain 64-bit integer; a window without a level gets null.
  line.set("level", window.level ? json::Value(static_cast<std::int64_t>(*window.level)) : json::Value());
  line.set("minimised", window.is_minimised);
  line.set("fullScreen", window.is_simple_full_screen);
  write(line);
}

void HostLog::file_drag(std::string_view label, const std::filesystem::path& file,
                        std::span<const std::uint8_t> image) const {
  // The PNG reader takes characters, so the bytes are viewed as such without a copy. The line
  // holds the picture's size and not its data.
  const auto size =
      screenshots::read_png_size(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
  json::Value line = json::Value::object();
  line.set("op", "drag-out");
  line.set("label", label);
  line.set("path", library::path_text(file));
  line.set("imageWidth", size ? size->width : 0u);
  line.set("imageHeight", size ? size->height : 0u);
  write(line);
}

void HostLog::shortcut(std::optional<std::string_view> registered_accelerator) const {
  json::Value line = json::Value::object();
  line.set("op", "shortcut");
  line.set("registered", registered_accelerator.has_value());
  line.set("accelerator", registered_accelerator ? json::Value(*registered_accelerator) : json::Value());
  write(line);
}

// Every line of this class except the ready one goes through here, so this check is what lets the
// other methods build a line without asking whether a file exists.
void HostLog::write(const json::Value& line) const {
  if (file_) file_->write_line(json::to_compact(line));
}

}  // namespace vantorix::app

namespace vantorix::app {

void HostLog::tray(const platform::TrayMenu& menu) const {
  if (!file_) return;
  json::Value line = json::Value::object();
  line.set("op", "tray");
  line.set("menu", menu_rows(menu));
  write(line);
}

}  // namespace vantorix::app
