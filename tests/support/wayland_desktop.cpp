/*
 * Runs a private headless desktop as child processes and points this process's environment at it.
 * start_parts() makes the folders and sets the variables first, because the children inherit them,
 * then starts the bus, sway, PipeWire, WirePlumber and one of two portals. Readiness is found by
 * polling for a socket, a bus name or a line in a log, and a step reports failure as text, the
 * empty string meaning success. stop() undoes it in turn: processes, folders, then environment.
 */
#include "support/wayland_desktop.h"

#include "support/build_paths.h"
#include "support/file_text.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace vantorix::test_support {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// This limit applies to each wait on its own, so a start made of several slow parts can take
// longer than 15 seconds in all.
constexpr auto kStartDeadline = 15s;
constexpr auto kPollPeriod = 20ms;
constexpr auto kStopDeadline = 5s;
// Children inherit this variable, and so do the processes they start, which lets processes_left()
// recognise processes that launch() did not create itself.
constexpr const char* kMarkerVariable = "VANTORIX_WAYLAND_DESKTOP";
constexpr const char* kPortalBackend = "/usr/libexec/xdg-desktop-portal-wlr";
constexpr const char* kPortal = "/usr/libexec/xdg-desktop-portal";
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalBackendName = "org.freedesktop.impl.portal.desktop.wlr";
// sway 1.7 refuses to run as root; this user runs it instead.
constexpr const char* kSwayUser = "nobody";

// Waits until `ready` holds, at most until the deadline; whether it held.
template <typename Ready>
bool wait_until(Ready ready, std::chrono::steady_clock::duration timeout = kStartDeadline) {
  // The steady clock keeps the limit independent of changes to the system time. The condition is
  // tested before the deadline, so it is checked at least once even with a zero timeout.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kPollPeriod);
  }
  return true;
}

// Makes one shell word of the text. A single quote cannot be escaped inside single quotes, so it
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// mkdtemp fills in the X characters of the string in place, so the same string is the result; it
// is empty on failure.
std::string make_folder(const std::string& name_template) {
  std::string path = (fs::temp_directory_path() / name_template).string();
  return mkdtemp(path.data()) == nullptr ? std::string() : path;
}

// Asking for an owner does not make the bus start the service. Until the bus itself answers, the
// output lacks "boolean true", so the result is false and a caller can keep polling.
bool bus_name_has_owner(const std::string& name) {
  return output_of(
             "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
             "org.freedesktop.DBus.NameHasOwner string:" +
             name + " 2>/dev/null")
             .find("boolean true") != std::string::npos;
}

// The first entry of `folder` whose name starts with `prefix` and is a socket.
std::optional<fs::path> socket_in(const fs::path& folder, const std::string& prefix) {
  // With an error code, a folder that cannot be opened gives an empty iteration instead of an
  // exception. The socket test matters because a compositor also leaves a lock file with the same
  // prefix, such as wayland-1.lock beside wayland-1.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix) && entry.is_socket(error)) return entry.path();
  }
  return std::nullopt;
}

// The session bus of the desktop: the system's services, except the document portal, whose FUSE
// mount would outlive a test that ends it, and which no capture needs.
std::string bus_configuration(const fs::path& runtime, const fs::path& services) {
  // The order of the service folders matters: for a service found in both, dbus-daemon takes the
  // first, so the files in `services` override the system's.
  return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig>\n"
         "  <type>session</type>\n"
         "  <listen>unix:path=" +
         (runtime / "bus").string() +
         "</listen>\n"
         "  <servicedir>" +
         services.string() +
         "</servicedir>\n"
         "  <servicedir>/usr/share/dbus-1/services</servicedir>\n"
         "  <policy context=\"default\">\n"
         "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
         "    <allow eavesdrop=\"true\"/>\n"
         "    <allow own=\"*\"/>\n"
         "  </policy>\n"
         "</busconfig>\n";
}

}  // namespace

// Programs found by name are looked up with find_program, while the portal programs are tested at
// their fixed paths. start() dereferences the results of find_program, so a caller needs nullopt
// from here before starting a desktop.
std::optional<std::string> WaylandDesktop::missing_program() {
  for (const char* program : {"sway", "swaymsg", "dbus-daemon", "dbus-send", "pipewire", "wireplumber"}) {
    if (!find_program(program)) return std::string(program) + " is not installed";
  }
  for (const char* program : {kPortal, kPortalBackend}) {
    if (access(program, X_OK) != 0) return std::string(program) + " is not installed";
  }
  return std::nullopt;
}

std::string WaylandDesktop::start(const WaylandDesktopOptions& options) {
  // The folder's path must go into the text before folder_ is cleared; with folder_ empty, stop()
  // skips removing it but still ends the processes and restores the environment.
  std::string failure = start_parts(options);
  if (!failure.empty()) {
    failure += " (logs in " + folder_.string() + ")";
    // The logs of a failed start stay for the person who reads the failure.
    folder_.clear();
    stop();
  }
  return failure;
}

std::string WaylandDesktop::start_parts(const WaylandDesktopOptions& options) {
  folder_ = make_folder("vantorix-wayland.XXXXXX");
  runtime_folder_ = make_folder("vantorix-wayland-runtime.XXXXXX");
  if (folder_.empty() || runtime_folder_.empty()) return "no temporary folder";
  chmod(runtime_folder_.c_str(), 0700);
  // A copy of the path, so that processes_left() can still find this desktop's processes after a
  // failed start has cleared folder_. The folder's unique name makes the marker unique too.
  marker_ = folder_.string();

  set_environment(kMarkerVariable, marker_);
  set_environment("XDG_RUNTIME_DIR", runtime_folder_.string());
  set_environment("XDG_CURRENT_DESKTOP", "sway");
  set_environment("XDG_SESSION_TYPE", "wayland");
  // Without DISPLAY, and with WAYLAND_DISPLAY unset until start_sway() sets it, nothing started
  // here picks up the display of a surrounding session.
  set_environment("DISPLAY", std::nullopt);
  set_environment("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (runtime_folder_ / "bus").string());
  set_environment("WAYLAND_DISPLAY", std::nullopt);

  if (auto failure = start_bus(); !failure.empty()) return failure;
  if (auto failure = start_sway(options); !failure.empty()) return failure;
  // Processes added to portal_path_ are the ones portal_cpu_time() adds up; the bus, sway and the
  // relay are left out.
  portal_path_.push_back(&launch("pipewire.log", {*find_program("pipewire")}));
  if (!wait_until([&] { return fs::exists(runtime_folder_ / "pipewire-0"); })) return "PipeWire did not start";
  portal_path_.push_back(&launch("wireplumber.log", {*find_program("wireplumber")}));
  return options.sends_cursor_metadata ? start_cursor_metadata_portal(options) : start_wlroots_portal(options);
}

std::string WaylandDesktop::start_bus() {
  const fs::path services = folder_ / "services";
  fs::create_directories(services);
  // Starting this service runs /bin/false, which exits at once, so the request fails without the
  // real document portal being started.
  write_file_text(services / "org.freedesktop.portal.Documents.service",
                  "[D-BUS Service]\nName=org.freedesktop.portal.Documents\nExec=/bin/false\n");
  write_file_text(folder_ / "session.conf", bus_configuration(runtime_folder_, services));
  // --nofork keeps the daemon as the launched process itself, so ending that child ends the bus.
  launch("dbus.log",
         {*find_program("dbus-daemon"), "--nofork", "--config-file=" + (folder_ / "session.conf").string()});
  if (!wait_until([] { return bus_name_has_owner("org.freedesktop.DBus"); })) return "the session bus did not start";
  return {};
}

std::string WaylandDesktop::start_wlroots_portal(const WaylandDesktopOptions& options) {
  // A Wayland display name is looked up under XDG_RUNTIME_DIR. That is why the relay's socket is
  // made there and its bare file name, screencopy-relay, can replace sway's name for the backend.
  std::string backend_display = wayland_display_;
  if (options.relays_screencopy) {
    const fs::path relay_socket = runtime_folder_ / "screencopy-relay";
    launch("relay.log",
           {fs::path(test_tools_folder()) / "wayland_screencopy_relay", relay_socket.string(), sway_socket_.string()});
    if (!wait_until([&] { return fs::exists(relay_socket); })) return "the screencopy relay did not start";
    backend_display = relay_socket.filename().string();
  }
  if (auto failure = write_portal_configuration(); !failure.empty()) return failure;
  portal_path_.push_back(
      &launch("portal-wlr.log", {"/usr/bin/env", "WAYLAND_DISPLAY=" + backend_display, kPortalBackend,
                                 "--loglevel=INFO", "--config=" + (folder_ / "portal-wlr.conf").string()}));
  // The backend must own its name before the portal starts, so the portal finds this one, with its
  // own configuration and display, and need not have the bus start another.
  if (!wait_until([] { return bus_name_has_owner(kPortalBackendName); })) {
    return "the portal's wlroots backend did not start";
  }
  portal_path_.push_back(&launch("portal.log", {kPortal, "--replace"}));
  if (!wait_until([] { return bus_name_has_owner(kPortalName); })) return "the desktop portal did not start";
  return {};
}

std::string WaylandDesktop::start_sway(const WaylandDesktopOptions& options) {
  const bool is_root = geteuid() == 0;
  // As root, sway needs a folder outside the runtime folder, because that one has mode 0700 and
  // belongs to root, so an unprivileged user could not enter it.
  sway_folder_ = is_root ? fs::path(make_folder("vantorix-sway.XXXXXX")) : runtime_folder_ / "sway";
  if (sway_folder_.empty()) return "no folder for sway";
  fs::create_directories(sway_folder_);
  chmod(sway_folder_.c_str(), 0700);
  const fs::path configuration = sway_folder_ / "config";
  // With the default options the first line reads "output HEADLESS-1 mode 1920x1080@60Hz position
  // 0 0".
  write_file_text(configuration, "output HEADLESS-1 mode " + std::to_string(options.width) + "x" +
                                     std::to_string(options.height) + "@60Hz position 0 0\n" +
                                     "default_border none\nxwayland disable\n");
  // These assignments reach only sway: its sockets land in its own folder, and it draws in
  // software on a headless output without input devices. env takes leading assignments up to the
  // first other word, so the program to run must follow them.
  std::vector<std::string> command{"/usr/bin/env",          "XDG_RUNTIME_DIR=" + sway_folder_.string(),
                                   "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                                   "WLR_RENDERER=pixman",   "HOME=" + sway_folder_.string()};
  if (is_root) {
    const passwd* user = getpwnam(kSwayUser);
    if (user == nullptr) return std::string("no user ") + kSwayUser + " to run sway as";
    // Only the folder changes owner. The configuration file still belongs to root, so it has to be
    // readable by others.
    chmod(configuration.c_str(), 0644);
    if (chown(sway_folder_.c_str(), user->pw_uid, user->pw_gid) != 0) return "cannot give sway its folder";
    // setpriv changes the user and group and then runs the rest of the command, so sway has to be
    // appended after these words.
    for (const char* part : {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"}) {
      command.push_back(part);
    }
  }
  command.push_back(*find_program("sway"));
  command.push_back("--config=" + configuration.string());
  launch("sway.log", command);
  std::optional<fs::path> ipc;
  // Sway picks the names of both sockets, so they are found by prefix. Both are required, since
  // clients need the first and swaymsg needs the second.
  const bool is_up = wait_until([&] {
    const auto socket = socket_in(sway_folder_, "wayland-");
    ipc = socket_in(sway_folder_, "sway-ipc.");
    if (socket) sway_socket_ = *socket;
    return socket && ipc;
  });
  if (!is_up) return "sway did not start";
  // The session's processes find the compositor under their own runtime folder.
  wayland_display_ = sway_socket_.filename().string();
  // The link makes the display name resolve under the session's runtime folder too, while the
  // socket itself stays where sway made it.
  fs::create_symlink(sway_socket_, runtime_folder_ / wayland_display_);
  set_environment("WAYLAND_DISPLAY", wayland_display_);
  set_environment("SWAYSOCK", ipc->string());
  // Sockets can exist before sway answers on them; a reply that names the output shows that both
  // the IPC and the output are there.
  if (!wait_until([&] { return sway_command("-t get_outputs").find("HEADLESS-1") != std::string::npos; })) {
    return "sway shows no output";
  }
  return {};
}

std::string WaylandDesktop::start_cursor_metadata_portal(const WaylandDesktopOptions& options) {
  const fs::path tools = test_tools_folder();
  const fs::path source_log = folder_ / "pattern-source.log";
  portal_path_.push_back(&launch(
      source_log.filename().string(),
      {(tools / "pipewire_pattern_source").string(), std::to_string(options.width), std::to_string(options.height)}));
  std::string node;
  const bool has_node = wait_until([&] {
    const std::string log = read_file_text(source_log);
    const auto at = log.find("node ");
    // Waiting for the line's end keeps a half-written number from being taken as the node.
    if (at == std::string::npos || log.find('\n', at) == std::string::npos) return false;
    // For a log of "node 42\n", `at` is 0 and the newline is at 7, so 7 - 0 - 5 = 2 characters
    // from position 5 give "42".
    node = log.substr(at + 5, log.find('\n', at) - at - 5);
    return true;
  });
  if (!has_node) return "the PipeWire pattern source did not start: " + read_file_text(source_log);
  portal_path_.push_back(
      &launch("portal-stand-in.log",
              {"/usr/bin/python3", (tools / "screencast_portal_stand_in.py").string(), node,
               std::to_string(options.width), std::to_string(options.height), (folder_ / "chooser-runs").string()}));
  if (!wait_until([] { return bus_name_has_owner(kPortalName); })) return "the stand-in portal did not start";
  return {};
}

std::string WaylandDesktop::write_portal_configuration() {
  const fs::path chooser = folder_ / "chooser.sh";
  // The output chooser of the portal's backend: a person who picks the headless output, or who
  // declines when the answer file is empty; every run is counted.
  accept_choices();
  // The script reads the answer file on each run, so accept_choices() and decline_choices() take
  // effect without restarting the portal.
  write_file_text(chooser, "#!/bin/sh\necho run >> " + quoted((folder_ / "chooser-runs").string()) + "\ncat " +
                               quoted((folder_ / "chooser-answer").string()) + "\n");
  write_file_text(
      folder_ / "portal-wlr.conf",
      "[screencast]\noutput_name=HEADLESS-1\nchooser_type=simple\nchooser_cmd=/bin/sh " + chooser.string() + "\n");
  return fs::exists(folder_ / "portal-wlr.conf") ? std::string() : "cannot write the portal's configuration";
}

ChildProcess& WaylandDesktop::launch(const std::string& log_name, const std::vector<std::string>& arguments) {
  // The shell takes the log path as $1 ("sh" is $0), drops it with shift, and runs the remaining
  // arguments unchanged. exec replaces the shell, so the child's process id, signals and processor
  // time are those of the program itself.
  std::vector<std::string> command{"/bin/sh", "-c", "log=$1; shift; exec \"$@\" >>\"$log\" 2>&1", "sh",
                                   (folder_ / log_name).string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  ChildProcess& process = processes_.emplace_back();
  process.start(command);
  return process;
}

std::string WaylandDesktop::show_pattern(int frames_per_second) {
  // The number of processes makes the name unique, as the list only grows until stop(). With the
  // default options seven run after start, so the first window logs to pattern-7.log. A reused log
  // could already contain "drawing" and end the wait too early.
  const fs::path log = folder_ / ("pattern-" + std::to_string(processes_.size()) + ".log");
  launch(log.filename().string(),
         {(fs::path(test_tools_folder()) / "wayland_pattern_window").string(), std::to_string(frames_per_second)});
  if (!wait_until([&] { return read_file_text(log).find("drawing") != std::string::npos; })) {
    return "the pattern window did not draw: " + read_file_text(log);
  }
  return {};
}

// The text is placed in the command line unquoted, so it may hold several words and options such
// as "-t get_outputs". Error output is part of the answer.
std::string WaylandDesktop::sway_command(const std::string& command) const {
  return output_of("swaymsg " + command + " 2>&1");
}

int WaylandDesktop::chooser_runs() const {
  const std::string runs = read_file_text(folder_ / "chooser-runs");
  // Each run adds one line, so the newlines are the count.
  return static_cast<int>(std::count(runs.begin(), runs.end(), '\n'));
}

void WaylandDesktop::decline_choices() const { write_file_text(folder_ / "chooser-answer", ""); }
void WaylandDesktop::accept_choices() const { write_file_text(folder_ / "chooser-answer", "HEADLESS-1\n"); }

std::vector<pid_t> WaylandDesktop::processes_left() const {
  std::vector<pid_t> left;
  // Without a marker there is no desktop to search for, so stop() on an object that was never
  // started signals nobody.
  if (marker_.empty()) return left;
  const std::string wanted = std::string(kMarkerVariable) + "=" + marker_;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // /proc also holds entries such as "self" and "meminfo"; only names made of digits are
    // processes, and std::stoi would throw on the others.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = std::stoi(name);
    if (pid == getpid()) continue;
    std::string environment = read_file_text(entry.path() / "environ");
    std::istringstream variables(environment);
    std::string variable;
    // The entries in environ are separated by NUL bytes. Comparing whole entries avoids matching a
    // longer value that merely begins with this marker.
    while (std::getline(variables, variable, '\0')) {
      if (variable == wanted) {
        left.push_back(pid);
        break;
      }
    }
  }
  return left;
}

std::chrono::duration<double> WaylandDesktop::portal_cpu_time() const {
  std::chrono::duration<double> total{0};
  // A process whose time cannot be read counts as zero. The total runs from each process's start,
  // so the cost of one recording is the difference between two calls.
  for (const ChildProcess* process : portal_path_) total += process->cpu_time().value_or(total.zero());
  return total;
}

void WaylandDesktop::stop() {
  // Newest first: the clients before the portal, the portal before its bus and compositor.
  while (!processes_.empty()) processes_.pop_back();
  // These pointers refer to list elements that have just been destroyed, so they must not outlive
  // the loop above.
  portal_path_.clear();
  // What the bus started for the desktop (the permission store) ends with it; what outlives it
  // carries the marker.
  for (pid_t pid : processes_left()) kill(pid, SIGTERM);
  // After SIGTERM the processes get five seconds. The list is then read afresh, so SIGKILL goes
  // only to those still found running.
  if (!wait_until([&] { return processes_left().empty(); }, kStopDeadline)) {
    for (pid_t pid : processes_left()) kill(pid, SIGKILL);
  }
  std::error_code ignored;  // a folder that cannot go is the system's temporary folder's to clear
  // When not running as root, sway's folder lies inside the runtime folder and goes with it; only
  // a separate one needs its own removal.
  if (!sway_folder_.empty() && sway_folder_.parent_path() != runtime_folder_) fs::remove_all(sway_folder_, ignored);
  if (!runtime_folder_.empty()) fs::remove_all(runtime_folder_, ignored);
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
  sway_folder_.clear();
  runtime_folder_.clear();
  folder_.clear();
  // Restored after the processes are gone; nullopt means the variable did not exist before, so it
  // is unset, not left empty.
  for (const auto& [name, value] : saved_environment_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  saved_environment_.clear();
  // Cleared last because the searches above depend on it. With the lists, paths and marker empty,
  // a second stop(), such as the destructor's, has nothing left to do.
  marker_.clear();
}

void WaylandDesktop::set_environment(const std::string& name, const std::optional<std::string>& value) {
  // WAYLAND_DISPLAY is changed twice during a start, first unset and then set to sway's display;
  // only the first change saves a value, so stop() restores the one from before the desktop.
  if (!saved_environment_.contains(name)) {
    const char* old = std::getenv(name.c_str());
    saved_environment_[name] = old == nullptr ? std::nullopt : std::optional<std::string>(old);
  }
  if (value) {
    setenv(name.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name.c_str());
  }
}

}  // namespace vantorix::test_support
