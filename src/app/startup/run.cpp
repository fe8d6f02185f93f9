#include "app/startup/run.h"

#include "app/commands/application_commands.h"
#include "app/desktop/desktop_host.h"
#include "app/desktop/scheme_handler_entry.h"
#include "app/dispatch/dispatcher.h"
#include "app/dispatch/main_thread_calls.h"
#include "app/headless/headless_host.h"
#include "app/host/host_shell.h"
#include "app/host/shell_operation_performer.h"
#include "app/links/desktop_link.h"
#include "app/startup/application.h"
#include "app/startup/desktop_setup_steps.h"
#include "app/startup/exit_recording.h"
#include "app/startup/fatal_stop.h"
#include "app/startup/platform_services.h"
#include "app/startup/run_events.h"
#include "app/startup/setup_app.h"
#include "app/startup/ui_port.h"
#include "app/updates/updates_state.h"
#include "app/web_shell/web_server.h"
#include "app/windows/file_drop.h"
#include "app/windows/outside_windows.h"
#include "app/windows/recorder_window.h"
#include "app/windows/window_events.h"
#include "common/app_folders.h"
#include "common/json/json.h"
#include "common/random_text.h"
#include "context/application_context.h"
#include "platform/linux/running_executable.h"
#include "platform/linux/unix_socket_instance.h"
#include "platform/process_restart.h"
#include "platform/thread_with_stack.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace vantorix::app {
namespace {

constexpr std::size_t kContextStackBytes = 8 * 1024 * 1024;
// The loopback server's threads: every window's calls, files and events pass there, while the
// commands themselves run on the main thread and the runtime's pools.
constexpr std::size_t kWebShellThreads = 2;

context::ApplicationContext build_context_on_large_stack(std::span<const std::string_view> commands) {
  std::optional<context::ApplicationContext> built;
  auto finished = platform::run_on_thread_with_stack(kContextStackBytes, [&] {
    built.emplace(context::build_generated_context(context::embedded_asset_table(), commands));
  });
  if (!finished) {
    if (finished.error().kind() == common::AppError::Kind::File) fatal_stop("unable to create thread with 8MiB stack");
    fatal_stop("the generated application context failed during its creation: " + finished.error().detail());
  }
  return std::move(*built);
}

// The web views' site data and cache and the tray's image, in the application's own folders.
desktop::DesktopHost::Folders web_view_folders() {
  auto data = common::app_data_dir();
  if (!data) fatal_stop(std::string(kBuildFailed) + ": " + data.error().display());
  auto cache = common::app_cache_dir();
  if (!cache) fatal_stop(std::string(kBuildFailed) + ": " + cache.error().display());
  return {*data / "webkit", *cache / "webkit", *cache / "tray"};
}

// A call from an outside window's page (the sign-in window) through the desktop's page bridge:
// held to the same permission check as a call over the loopback server, with the page's address
// as its origin; its reply goes nowhere, since the page does not wait for one.
void deliver_page_call(const context::PermissionAuthority& authority, const web_shell::ShellServices& services,
                       std::string_view label, std::string_view page_url, std::string_view message) {
  auto parsed = common::json::parse(message);
  if (!parsed || !parsed->is_object()) return;
  const common::json::Value* command = parsed->find("command");
  const common::json::Value* args = parsed->find("args");
  if (command == nullptr || !command->is_string() || args == nullptr || !args->is_object()) return;
  if (!authority.allows(label, context::PageOrigin{false, std::string(page_url)}, command->as_string())) return;
  CommandRequest call;
  call.name = command->as_string();
  call.window_label = std::string(label);
  call.payload = *args;
  services.call_command(std::move(call), Responder([](Reply) {}));
}

// The desktop hands "vantorix:" links to this executable; without the entry links only work
// while the application runs, so a failure is logged and the start goes on.
void install_desktop_entry() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  auto data = common::app_data_dir();
  auto config = common::user_config_dir();
  if (error || !data || !config) return;
  if (auto installed = desktop::install_scheme_handler(executable, data->parent_path(), *config); !installed) {
    std::fprintf(stderr, "[desktop] the link handler entry could not be written: %s\n",
                 installed.error().display().c_str());
  }
}

// The claim of the one instance of this data folder, none when it cannot be made (the start
// goes on without hand-overs). Ends the process with status 0 when a running instance took the
// arguments.
std::unique_ptr<platform::InstanceClaim> claim_instance(const std::vector<std::string>& arguments) {
  auto data = common::app_data_dir();
  if (!data) return nullptr;
  auto claimed = platform::linux::UnixSocketInstance::claim(*data, arguments);
  if (!claimed) {
    std::fprintf(stderr, "[instance] %s; later launches start apart\n", claimed.error().display().c_str());
    return nullptr;
  }
  if (!claimed->claim) std::exit(0);
  return std::move(claimed->claim);
}

// A later launch's arguments: its links as addresses to open, or else a reopen.
RunEvent hand_over_event(const std::vector<std::string>& arguments, const Windows& windows) {
  const bool has_link =
      std::ranges::any_of(arguments, [](const std::string& a) { return parse_deep_link(a).has_value(); });
  if (has_link) return OpenUrlsEvent{arguments};
  return ReopenEvent{windows.any_visible()};
}

std::optional<std::string_view> environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::nullopt : std::optional<std::string_view>(value);
}

}  // namespace

LaunchOptions parse_launch_options(int argc, const char* const* argv) {
  LaunchOptions options;
  options.command_line.assign(argv, argv + argc);
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--headless") {
      options.headless = true;
      continue;
    }
    if (argument == "--host-log" && i + 1 < argc) {
      options.host_log = argv[++i];
      continue;
    }
    options.arguments.emplace_back(argument);
  }
  return options;
}

void run(const LaunchOptions& options) {
  std::vector<CommandSpec> command_rows = commands::application_commands();
  std::vector<std::string_view> command_names;
  for (const auto& row : command_rows) command_names.push_back(row.name);  // views of literals
  context::ApplicationContext context = build_context_on_large_stack(command_names);

  auto port = ui_port(environment("VANTORIX_UI_PORT"));
  if (!port) fatal_stop(std::string(kBuildFailed) + ": " + port.error().display());

  // A second launch hands its arguments to the running instance and ends here, before it could
  // touch the first one's host log, port or display.
  std::unique_ptr<platform::InstanceClaim> instance = claim_instance(options.arguments);

  Runtime runtime(Runtime::Sizes{});
  // Destroyed on the way out, after every command has ended, so that the objects that hold
  // pending writes (the capture preferences) flush them.
  std::optional<StateRegistry> states(std::in_place);
  web_shell::WindowTokens tokens;
  web_shell::EventHub events;
  web_shell::AssetScope opened_folders;

  std::unique_ptr<platform::PrivateLineFile> log;
  if (options.host_log) {
    auto file = platform::PrivateLineFile::create(*options.host_log);
    if (!file) fatal_stop(std::string(kBuildFailed) + ": " + file.error().display());
    log = std::move(*file);
  }
  desktop::DesktopHost* desktop_host = nullptr;
  OutsidePageHost* outside_pages = nullptr;  // the chosen host, which lives for the whole run
  std::unique_ptr<HostShell> chosen_host;
  if (options.headless) {
    auto headless_host = std::make_unique<headless::HeadlessHost>(std::move(log), runtime);
    outside_pages = headless_host.get();
    chosen_host = std::move(headless_host);
  } else {
    auto opened = desktop::DesktopHost::open(std::move(log), runtime, web_view_folders());
    if (!opened) fatal_stop(std::string(kBuildFailed) + ": " + opened.error().display());
    desktop_host = opened->get();
    outside_pages = desktop_host;
    chosen_host = std::move(*opened);
  }
  HostShell& host = *chosen_host;

  // Calls reach the dispatcher on the main thread, one at a time; the main loop runs only once
  // the dispatcher and the application exist.
  Dispatcher* dispatcher = nullptr;
  Application* application = nullptr;
  CommandTable table(std::move(command_rows));
  auto services = std::make_shared<web_shell::ShellServices>(web_shell::ShellServices{
      tokens, events, opened_folders, context.assets, *context.authority, main_thread_calls(runtime, dispatcher),
      [&table](std::string_view name) { return table.find(name) != nullptr && table.find(name)->takes_raw_body(); },
      [&](web_shell::ShellOperation operation, std::function<void(web_shell::ControlAnswer)> answer) {
        runtime.post_main([&, operation = std::move(operation), answer = std::move(answer)] {
          answer(perform_shell_operation(*application, host, *host.services().opener, operation));
        });
      },
      [&host](std::string act, std::string body, std::function<void(web_shell::ControlAnswer)> answer) {
        host.control(std::move(act), std::move(body), std::move(answer));
      },
      common::random_hex(32)});

  auto server = web_shell::WebServer::start(kWebShellThreads, *port, services);
  if (!server) fatal_stop(std::string(kBuildFailed) + ": " + server.error().display());

  if (desktop_host != nullptr) desktop_host->set_origin("http://127.0.0.1:" + std::to_string((*server)->port()));
  Windows windows(host, tokens, (*server)->port());
  Application app(*states, runtime, windows, events, opened_folders);
  states->manage(OutsideWindows(*outside_pages, tokens, *context.authority));
  application = &app;
  Dispatcher routing(table, app, *states, runtime);
  PlatformServices platform = linux_platform_services(host.services());
  dispatcher = &routing;

  const auto on_run_event = [&](const RunEvent& event) {
    handle_run_event(app, event);
    if (std::holds_alternative<ExitEvent>(event)) {
      host.exiting();
      host.stop_main_loop();
    }
  };
  host.set_receivers({on_run_event,
                      [&](std::string_view label) -> common::Result<void> {
                        if (OutsideWindows* outside = states->find<OutsideWindows>(); outside->exists(label)) {
                          deliver_window_event(app, label, WindowEvent::CloseRequested);
                          return {};
                        }
                        if (!windows.exists(label))
                          return common::AppError::message("No window labelled " + std::string(label));
                        deliver_window_event(app, label, WindowEvent::CloseRequested);
                        return {};
                      },
                      [&](std::string_view label) { deliver_window_event(app, label, WindowEvent::PageLoaded); },
                      [&](std::string_view label, bool is_minimised) { windows.note_minimised(label, is_minimised); },
                      [&](std::string_view label, const FileDrop& drop) -> common::Result<void> {
                        if (!windows.exists(label))
                          return common::AppError::message("No window labelled " + std::string(label));
                        deliver_file_drop(app, label, drop);
                        return {};
                      },
                      [&](std::string_view label, double x, double y) { windows.moved(label, x, y); },
                      [&](std::string_view label, std::string_view page_url, std::string_view message) {
                        deliver_page_call(*context.authority, *services, label, page_url, message);
                      }});
  // The exit path's status is 0 whatever is asked: the run ends with std::exit(0) below.
  app.set_exit_handler([&](int) { runtime.post_main([&] { on_run_event(ExitEvent{}); }); });
  bool is_restarting = false;
  app.set_restart_handler([&] {
    runtime.post_main([&] {
      is_restarting = true;
      host.restarting();
      on_run_event(ExitEvent{});
    });
  });

  // When the event loop is ready: the declared windows, then the setup hook.
  runtime.post_main([&] {
    host.ready((*server)->port(), services->control_token);
    for (const auto& window : context.windows) {
      if (auto created = windows.create(window); !created)
        fatal_stop(std::string(kBuildFailed) + ": " + created.error().display());
    }
    DesktopSetupSteps steps(opened_folders, *platform.media_files);
    if (auto setup = setup_app(app, steps, platform, options.arguments); !setup)
      fatal_stop(std::string(kSetupFailed) + setup.error().display());
    // A desktop has no Dock to click and may have no tray: a start that leaves nothing on screen
    // but the floating recorder bar reopens, which shows the library window.
    if (desktop_host != nullptr && !windows.any_visible_besides(kRecorderWindow)) on_run_event(ReopenEvent{false});
    if (desktop_host != nullptr) install_desktop_entry();
    if (instance) {
      instance->serve([&](std::vector<std::string> arguments) {
        runtime.post_main([&, arguments = std::move(arguments)] { on_run_event(hand_over_event(arguments, windows)); });
      });
    }
    // Handing the main window's address over is the headless host's job. The desktop host shows
    // the window itself, and its standard output often ends in the session's journal, which must
    // not hold a window's token: its log (private to the user) is the one place for it.
    if (const std::string* url = windows.url_of(kMainWindow); url != nullptr && desktop_host == nullptr) {
      std::printf("%s\n", url->c_str());
      std::fflush(stdout);
    }
    host.setup_done();
  });
  // In order: no new calls, every running command ended, a recording still running stopped, then
  // the state objects gone, then the text recogniser, whose engines load on threads of its own:
  // std::exit destroys the recognition library's static objects, which a load still running
  // would use after they are gone (a quit in the first seconds crashed on the way out).
  const auto finish = [&] {
    instance.reset();
    (*server)->stop();
    runtime.shutdown();
    stop_recording_on_exit(*states);
    states.reset();
    platform.image_recognizer.reset();
  };
  if (desktop_host != nullptr) {
    desktop_host->set_display_lost([&] {
      std::fprintf(stderr, "[desktop] the display went away; ending\n");
      on_run_event(ExitEvent{});
      finish();
    });
  }
  host.run_main_loop();
  Updates* updates = states->find<Updates>();
  const bool restarts = updates != nullptr && updates->restart_requested().load();
  finish();
  if (restarts) {
    // An update replaced the executable: the new one starts where this one ends.
    const common::AppError failed =
        vantorix::platform::linux::run_in_place_of_process(platform.executable, options.command_line);
    std::fprintf(stderr, "[update] the new version could not be started: %s\n", failed.display().c_str());
  }
  // Without a desktop nobody would see the new run: the headless host's log line is the restart.
  if (is_restarting && desktop_host != nullptr) platform::restart_process(options.command_line);
  std::exit(0);
}

void desktop_main(int argc, const char* const* argv) { run(parse_launch_options(argc, argv)); }

}  // namespace vantorix::app
