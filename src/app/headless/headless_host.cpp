/*
 * Plays the desktop's part in both directions. Outward, calls on the host become lines through
 * log_, and services() hands out platform services that share that log. Inward, control() posts an
 * act to the main loop, where it becomes a receiver call or a call on the dialogs, tray or
 * shortcuts. Its answer is 204 when done, 400 for a malformed body and 404 for an unknown act or a
 * refused target. The receivers must be set before the loop runs an act or a signal arrives.
 */
#include "app/headless/headless_host.h"

#include "app/headless/headless_opener.h"
#include "app/headless/headless_process_launcher.h"
#include "app/host/logged_clipboard.h"
#include "app/host/logged_global_shortcuts.h"
#include "app/host/logged_opener.h"
#include "app/host/logged_process_launcher.h"
#include "app/host/logged_tray.h"
#include "common/json/json.h"
#include "common/result.h"

#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::app::headless {

namespace json = common::json;
using web_shell::ControlAnswer;

namespace {

// The text is sent as a JSON string, so the body carries its quotes.
ControlAnswer failure(unsigned status, std::string_view text) {
  return {status, json::to_compact(std::string(text)), {}};
}

// The body's member `key` as the kind `check` accepts, or nullptr.
const json::Value* member(const json::Value& body, std::string_view key, bool (json::Value::*check)() const) {
  // The result points into `body` and lasts no longer than it. Absent and wrong kind look the
  // same, so callers give one message for both.
  const json::Value* value = body.find(key);
  return value != nullptr && (value->*check)() ? value : nullptr;
}

// The "paths" of a dialog answer: none for null or absent (the user cancelled).
common::Result<std::optional<std::vector<std::string>>> dialog_paths(const json::Value& body) {
  const auto malformed = [] { return common::AppError::message("paths must be null or an array of texts"); };
  const json::Value* paths = body.find("paths");
  // The outer result tells whether the body is well formed, the inner optional whether there was a
  // choice: null succeeds with none, [] succeeds with an empty list, and "a" fails.
  if (paths == nullptr || paths->is_null()) return std::optional<std::vector<std::string>>();
  if (!paths->is_array()) return malformed();
  std::vector<std::string> texts;
  for (const auto& path : paths->as_array()) {
    if (!path.is_string()) return malformed();
    texts.push_back(path.as_string());
  }
  return std::optional(std::move(texts));
}

}  // namespace

// Members are initialised in the order the class declares them, so log_, shortcuts_ and tray_ must
// stay declared before the wrappers built from them. The plain shortcuts and tray are kept as well
// because control acts reach them directly, while services() hands out the wrapped ones.
HeadlessHost::HeadlessHost(std::unique_ptr<platform::PrivateLineFile> log, Runtime& runtime)
    : log_(std::shared_ptr<platform::PrivateLineFile>(std::move(log))),
      dialogs_(std::make_shared<HeadlessDialogs>(log_.file())),
      shortcuts_(std::make_shared<HeadlessGlobalShortcuts>()),
      logged_shortcuts_(std::make_shared<LoggedGlobalShortcuts>(shortcuts_, log_)),
      tray_(std::make_shared<HeadlessTray>()),
      logged_tray_(std::make_shared<LoggedTray>(tray_, log_)),
      clipboard_(std::make_shared<LoggedClipboard>(nullptr, log_)),
      processes_(std::make_shared<LoggedProcessLauncher>(std::make_shared<HeadlessProcessLauncher>(), log_)),
      opener_(std::make_shared<LoggedOpener>(std::make_shared<HeadlessOpener>(), log_)),
      runtime_(runtime) {}

void HeadlessHost::ready(std::uint16_t port, const std::string& control_token) { log_.ready(port, control_token); }

void HeadlessHost::setup_done() { log_.setup_done(); }

void HeadlessHost::window_changed(std::string_view op, const WindowRecord& window) { log_.window(op, window); }

void HeadlessHost::outside_window_changed(std::string_view op, const OutsideWindowRecord& window) {
  json::Value line = json::Value::object();
  line.set("op", op);
  line.set("label", window.label);
  line.set("url", window.url);
  line.set("title", window.title);
  line.set("visible", window.visible);
  line.set("width", window.width);
  line.set("height", window.height);
  line.set("outside", true);
  line.set("token", window.command_token);
  line.set("initScript", window.init_script);
  log_.write(line);
}

void HeadlessHost::evaluate_script(std::string_view label, std::string_view script) {
  json::Value line = json::Value::object();
  line.set("op", "eval");
  line.set("label", label);
  line.set("script", script);
  log_.write(line);
}

void HeadlessHost::remove_website_data(std::string_view label) { log_.window_act("remove-website-data", label); }

void HeadlessHost::exiting() {
  // Releases the threads blocked in a panel, which would otherwise wait on for an answer.
  dialogs_->close();
  log_.act("exit");
}

void HeadlessHost::restarting() { log_.act("restart"); }

void HeadlessHost::start_dragging(std::string_view label) { log_.window_act("start-dragging", label); }

common::Result<void> HeadlessHost::drag_file_out(const WindowRecord& window, const std::filesystem::path& file,
                                                 std::span<const std::uint8_t> image) {
  log_.file_drag(window.config.label, file, image);
  return {};
}

void HeadlessHost::control(std::string act, std::string body, std::function<void(ControlAnswer)> answer) {
  // An empty body counts as {}, so an act without arguments needs none. Parsing happens before the
  // post, so a malformed body is refused without waiting for the main loop, whatever the act.
  auto parsed = json::parse(body.empty() ? std::string_view("{}") : std::string_view(body));
  if (!parsed || !parsed->is_object()) return answer(failure(400, "The body must be a JSON object"));
  // The closure owns the parsed body, which keeps the pointers from member() valid while the act
  // runs. It also holds `this`, so the host must still exist when the loop reaches it.
  runtime_.post_main([this, act = std::move(act), body = std::move(*parsed), answer = std::move(answer)] {
    const ControlAnswer done{204, {}, {}};
    if (act == "exit") {
      // The exit ends the process: it starts once the answer has left, so the caller reads it.
      return answer({204, {}, [this] { runtime_.post_main([this] { receivers_.run_event(ExitEvent{}); }); }});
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
      // The whole list is checked before the event runs, so one bad entry refuses the act and no
      // URL is opened.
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
      // The answer is queued even when no panel waits, so 204 means accepted, not that a panel has
      // taken it.
      dialogs_->answer(std::move(*paths));
      return answer(done);
    }
    if (act == "file-drop") return answer(drop_files(body));
    if (act == "window-moved") {
      const json::Value* label = member(body, "label", &json::Value::is_string);
      const json::Value* x = member(body, "x", &json::Value::is_number);
      const json::Value* y = member(body, "y", &json::Value::is_number);
      if (label == nullptr) return answer(failure(400, "label must be a text"));
      if (x == nullptr || y == nullptr) return answer(failure(400, "x and y must be numbers"));
      // Without a receiver the move is dropped and still answered 204, whereas "file-drop" answers
      // 404 in that case.
      if (receivers_.window_moved) receivers_.window_moved(label->as_string(), *x->to_f64(), *y->to_f64());
      return answer(done);
    }
    if (act == "shortcut") return answer(press_shortcut(body));
    if (act == "tray-click") {
      const json::Value* id = member(body, "id", &json::Value::is_string);
      if (id == nullptr) return answer(failure(400, "id must be a text"));
      auto clicked = tray_->click(id->as_string());
      return answer(clicked ? done : failure(404, clicked.error().display()));
    }
    // Each branch above returns after answering. A new act must do the same, or it would fall
    // through to here and answer twice.
    answer(failure(404, "Unknown act " + act));
  });
}

void HeadlessHost::run_main_loop() {
  boost::asio::io_context& loop = runtime_.main_loop();
  // The guard keeps run() from returning whenever the loop has no work left, as between two
  // control acts.
  keep_running_.emplace(boost::asio::make_work_guard(loop));
  // A signal to end leaves by the exit path, as "exit" does.
  signals_.emplace(loop, SIGTERM, SIGINT);
  // Cancelling the set completes this wait with an error, so stopping the loop raises no exit
  // event of its own.
  signals_->async_wait([this](const boost::system::error_code& error, int) {
    if (!error) receivers_.run_event(ExitEvent{});
  });
  loop.run();
}

void HeadlessHost::stop_main_loop() {
  // The set exists only once run_main_loop() has begun, hence the test.
  if (signals_) signals_->cancel();
  keep_running_.reset();
  // stop() makes run() return without waiting for handlers still queued, so work that must finish
  // has to run before this call.
  runtime_.main_loop().stop();
}

ControlAnswer HeadlessHost::drop_files(const json::Value& body) {
  const json::Value* label = member(body, "label", &json::Value::is_string);
  const json::Value* type = member(body, "type", &json::Value::is_string);
  if (label == nullptr) return failure(400, "label must be a text");
  // A missing type, one that is not a text and an unknown name all end as an empty phase and share
  // one message.
  const auto phase = type == nullptr ? std::nullopt : parse_file_drop_phase(type->as_string());
  if (!phase) return failure(400, "type must be \"enter\", \"over\", \"leave\" or \"drop\"");
  FileDrop drop{*phase, {}};
  // Leaving "paths" out means an empty list. Null is refused here, though "dialog-answer" takes it
  // as a cancel.
  if (const json::Value* paths = body.find("paths"); paths != nullptr) {
    if (!paths->is_array()) return failure(400, "paths must be an array of texts");
    for (const auto& path : paths->as_array()) {
      if (!path.is_string()) return failure(400, "paths must be an array of texts");
      drop.paths.push_back(path.as_string());
    }
  }
  if (!receivers_.file_drop) return failure(404, "No window labelled " + label->as_string());
  auto delivered = receivers_.file_drop(label->as_string(), drop);
  return delivered ? ControlAnswer{204, {}, {}} : failure(404, delivered.error().display());
}

ControlAnswer HeadlessHost::press_shortcut(const json::Value& body) {
  const json::Value* accelerator = member(body, "accelerator", &json::Value::is_string);
  const json::Value* state = member(body, "state", &json::Value::is_string);
  if (accelerator == nullptr) return failure(400, "accelerator must be a text");
  // The match is exact and lower-case. It also lets the later choice of key state treat whatever
  // is not "pressed" as "released".
  if (state == nullptr || (state->as_string() != "pressed" && state->as_string() != "released")) {
    return failure(400, "state must be \"pressed\" or \"released\"");
  }
  auto parsed = platform::parse_accelerator(accelerator->as_string());
  if (!parsed) return failure(400, parsed.error().display());
  const auto key_state = state->as_string() == "pressed" ? platform::KeyState::Pressed : platform::KeyState::Released;
  // deliver() calls the handler on this thread before it returns, so a handler that is set has
  // already run when 204 is answered. An unregistered combination gives 404.
  auto delivered = shortcuts_->deliver({std::move(*parsed), key_state});
  return delivered ? ControlAnswer{204, {}, {}} : failure(404, delivered.error().display());
}

}  // namespace vantorix::app::headless
