#include "app/headless/headless_host.h"

#include "common/json/json.h"
#include "common/result.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::headless {

namespace json = common::json;
using web_shell::ControlAnswer;

namespace {

json::Value optional_number(const std::optional<double>& value) { return value ? json::Value(*value) : json::Value(); }

ControlAnswer failure(unsigned status, std::string_view text) { return {status, json::to_compact(std::string(text))}; }

// The body's member `key` as the kind `check` accepts, or nullptr.
const json::Value* member(const json::Value& body, std::string_view key, bool (json::Value::*check)() const) {
  const json::Value* value = body.find(key);
  return value != nullptr && (value->*check)() ? value : nullptr;
}

// The "paths" of a dialog answer: none for null or absent (the user cancelled).
common::Result<std::optional<std::vector<std::string>>> dialog_paths(const json::Value& body) {
  const auto malformed = [] { return common::AppError::message("paths must be null or an array of texts"); };
  const json::Value* paths = body.find("paths");
  if (paths == nullptr || paths->is_null()) return std::optional<std::vector<std::string>>();
  if (!paths->is_array()) return malformed();
  std::vector<std::string> texts;
  for (const auto& path : paths->as_array()) {
    if (!path.is_string()) return malformed();
    texts.push_back(path.as_string());
  }
  return std::optional(std::move(texts));
}

// Written in this key order, which the automation contract shows.
struct ReadyLine {
  std::string op;
  std::uint16_t port = 0;
  std::string control;
};
constexpr auto json_record(json::Tag<ReadyLine>) {
  return json::record<ReadyLine>("ReadyLine", json::required("op", &ReadyLine::op), json::required("port", &ReadyLine::port),
                                 json::required("control", &ReadyLine::control));
}

}  // namespace

HeadlessHost::HeadlessHost(std::unique_ptr<platform::PrivateLineFile> log, std::function<void(std::function<void()>)> post_main)
    : log_(std::move(log)), dialogs_(std::make_shared<HeadlessDialogs>(log_)), post_main_(std::move(post_main)) {}

void HeadlessHost::log(const json::Value& line) {
  if (log_) log_->write_line(json::to_compact(line));
}

void HeadlessHost::ready(std::uint16_t port, const std::string& control_token) {
  if (log_) log_->write_line(json::to_compact(ReadyLine{"ready", port, control_token}));
}

void HeadlessHost::window_changed(std::string_view op, const WindowRecord& window) {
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
  log(line);
}

void HeadlessHost::exiting() {
  dialogs_->close();
  json::Value line = json::Value::object();
  line.set("op", "exit");
  log(line);
}

void HeadlessHost::control(std::string act, std::string body, std::function<void(ControlAnswer)> answer) {
  auto parsed = json::parse(body.empty() ? std::string_view("{}") : std::string_view(body));
  if (!parsed || !parsed->is_object()) return answer(failure(400, "The body must be a JSON object"));
  post_main_([this, act = std::move(act), body = std::move(*parsed), answer = std::move(answer)] {
    const ControlAnswer done{204, {}};
    if (act == "exit") {
      answer(done);
      return receivers_.run_event(ExitEvent{});
    }
    if (act == "reopen") {
      const json::Value* visible = member(body, "hasVisibleWindows", &json::Value::is_bool);
      if (visible == nullptr) return answer(failure(400, "hasVisibleWindows must be a boolean"));
      receivers_.run_event(ReopenEvent{visible->as_bool()});
      return answer(done);
    }
    if (act == "open-urls") {
      const json::Value* urls = member(body, "urls", &json::Value::is_array);
      if (urls == nullptr) return answer(failure(400, "urls must be an array of texts"));
      OpenUrlsEvent event;
      for (const auto& url : urls->as_array()) {
        if (!url.is_string()) return answer(failure(400, "urls must be an array of texts"));
        event.urls.push_back(url.as_string());
      }
      receivers_.run_event(event);
      return answer(done);
    }
    if (act == "close-window") {
      const json::Value* label = member(body, "label", &json::Value::is_string);
      if (label == nullptr) return answer(failure(400, "label must be a text"));
      auto closed = receivers_.close_window(label->as_string());
      return answer(closed ? done : failure(404, closed.error().display()));
    }
    if (act == "dialog-answer") {
      auto paths = dialog_paths(body);
      if (!paths) return answer(failure(400, paths.error().display()));
      dialogs_->answer(std::move(*paths));
      return answer(done);
    }
    // Shortcuts and the tray have no receiver until those components exist.
    answer(failure(404, "Unknown act " + act));
  });
}

}  // namespace vantorix::app::headless
