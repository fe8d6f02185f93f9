/*
 * Carries the cloud code's requests to the application's events, tray, windows, browser opener and
 * thread pool. Window methods wrap their work in a closure and pass it to on_main, which runs it
 * on the main thread and brings back its result. Inside the closure, outside_with decides whether
 * a label belongs to an outside window; if not, the act falls to the application's own windows or
 * is refused. Events, tray updates, browser opening and background work do not pass through
 * on_main.
 */
#include "app/cloud/application_cloud_shell.h"

#include "app/startup/application.h"
#include "app/tray/tray.h"
#include "app/windows/outside_windows.h"

#include <chrono>
#include <future>
#include <string>

namespace vantorix::app {
namespace {

// The main thread answers window acts at once; one that never comes is a run being stopped,
// whose queued work is dropped, so a waiting pool thread must not hold up the exit.
constexpr std::chrono::seconds kMainThreadAnswer{10};
constexpr std::string_view kMainThreadGone = "The application is closing";
constexpr std::string_view kNoOutsidePages = "outside web pages are not shown in this run";

// The outside window labelled so, when there is one.
OutsideWindows* outside_with(Application& app, std::string_view label) {
  // The registry may hold no OutsideWindows at all, which reads the same as an unknown label.
  // Callers get the collection, not the window, and so pass the label again.
  OutsideWindows* outside = app.states().find<OutsideWindows>();
  return outside != nullptr && outside->exists(label) ? outside : nullptr;
}

}  // namespace

void ApplicationCloudShell::emit(std::string_view event, const common::json::Value& payload) {
  app_.events().emit(event, payload);
}

void ApplicationCloudShell::show_upload_destination(std::optional<std::string> label) {
  if (auto* state = app_.states().find<TrayState>()) {
    // The guard lives only in this block, so the state is unlocked before refresh_tray runs. With
    // a poisoned lock the label stays as it was, and the tray is still refreshed.
    auto tray = state->lock();
    if (!tray.is_poisoned()) tray->upload_destination = std::move(label);
  }
  refresh_tray(app_);
}

common::Result<void> ApplicationCloudShell::on_main(std::function<common::Result<void>(Application&)> act) {
  // Posting from the main thread and then waiting would block the very loop that has to run the
  // task.
  if (app_.runtime().main_loop().get_executor().running_in_this_thread()) return act(app_);
  // Shared between this call and the posted task. The task can still set its result after the wait
  // has ended, and a task dropped unrun leaves the promise alive here, so the wait times out
  // instead of meeting a broken promise.
  auto promise = std::make_shared<std::promise<common::Result<void>>>();
  std::future<common::Result<void>> answer = promise->get_future();
  app_.runtime().post_main([this, promise, act = std::move(act)] { promise->set_value(act(app_)); });
  // Running out of time does not withdraw the task: the act may still run later, so it must own
  // whatever it uses.
  if (answer.wait_for(kMainThreadAnswer) != std::future_status::ready) {
    return common::AppError::message(std::string(kMainThreadGone));
  }
  return answer.get();
}

bool ApplicationCloudShell::window_exists(std::string_view label) {
  // The closure owns a copy because the caller's view may be gone by the time a late task runs.
  // The other window methods copy their arguments for the same reason.
  const std::string name(label);
  auto found = on_main([name](Application& app) -> common::Result<void> {
    if (app.windows().exists(name) || outside_with(app, name) != nullptr) return {};
    return common::AppError::message("No window labelled " + name);
  });
  // Success stands for "exists" and the error text is dropped. A main thread that does not answer
  // in time therefore also reads as false.
  return static_cast<bool>(found);
}

common::Result<void> ApplicationCloudShell::close_window(std::string_view label) {
  const std::string name(label);
  return on_main([name](Application& app) {
    // Outside windows are asked first, so one of them wins if both collections know the label.
    // Show, hide and focus use the same order.
    if (OutsideWindows* outside = outside_with(app, name)) return outside->destroy(name);
    return app.windows().destroy(name);
  });
}

common::Result<void> ApplicationCloudShell::open_outside_window(const cloud::OutsideWindow& window) {
  // The whole description is captured by value, since the task may outlast the caller's reference.
  return on_main([window](Application& app) -> common::Result<void> {
    OutsideWindows* outside = app.states().find<OutsideWindows>();
    if (outside == nullptr) return common::AppError::message(std::string(kNoOutsidePages));
    return outside->create(OutsideWindowRecord{window.label,
                                               window.url,
                                               window.title,
                                               window.width,
                                               window.height,
                                               window.visible,
                                               window.init_script,
                                               {}},
                           window.capability);
  });
}

common::Result<void> ApplicationCloudShell::show_window(std::string_view label) {
  const std::string name(label);
  return on_main([name](Application& app) {
    if (OutsideWindows* outside = outside_with(app, name)) return outside->show(name);
    return app.windows().show(name);
  });
}

common::Result<void> ApplicationCloudShell::hide_window(std::string_view label) {
  const std::string name(label);
  return on_main([name](Application& app) {
    if (OutsideWindows* outside = outside_with(app, name)) return outside->hide(name);
    return app.windows().hide(name);
  });
}

common::Result<void> ApplicationCloudShell::focus_window(std::string_view label) {
  const std::string name(label);
  return on_main([name](Application& app) {
    if (OutsideWindows* outside = outside_with(app, name)) return outside->focus(name);
    return app.windows().focus(name);
  });
}

common::Result<void> ApplicationCloudShell::eval_script(std::string_view label, std::string_view script) {
  const std::string name(label);
  const std::string text(script);
  return on_main([name, text](Application& app) -> common::Result<void> {
    OutsideWindows* outside = outside_with(app, name);
    // Scripts go only to outside windows; a label of one of the application's own windows gets
    // this error too.
    if (outside == nullptr) return common::AppError::message("No window labelled " + name);
    return outside->evaluate_script(name, text);
  });
}

common::Result<void> ApplicationCloudShell::remove_website_data(std::string_view label) {
  const std::string name(label);
  return on_main([name](Application& app) -> common::Result<void> {
    // As with scripts, there is no fallback to the application's own windows here.
    OutsideWindows* outside = outside_with(app, name);
    if (outside == nullptr) return common::AppError::message("No window labelled " + name);
    return outside->remove_website_data(name);
  });
}

common::Result<void> ApplicationCloudShell::open_in_browser(const std::string& url) { return opener_->open_url(url); }

void ApplicationCloudShell::run_in_background(std::function<void()> work) {
  app_.runtime().post_blocking(std::move(work));
}

}  // namespace vantorix::app
