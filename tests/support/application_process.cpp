/*
 * Runs the built executable as a child process in redirected folders and talks to it over loopback
 * HTTP. start() spawns it with standard output on a pipe and standard error appended to a file.
 * next_line() reads that pipe, while signal(), wait_for_exit() and the destructor work on the same
 * pid_ and has_ended_. host_ready() and window_token() pull the port and tokens out of the log and
 * an address, for use with post() and post_json(). start() has to succeed before next_line(),
 * because it is what opens out_.
 */
#include "support/application_process.h"

#include "common/json/json.h"
#include "support/build_paths.h"
#include "support/file_text.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <vector>

extern char** environ;

namespace vantorix::test_support {

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;

constexpr auto kDeadline = std::chrono::seconds(30);

}  // namespace

ApplicationProcess::ApplicationProcess(std::filesystem::path root, std::string name)
    : root_(std::move(root)), name_(std::move(name)) {
  // create_directories accepts folders that exist, so a second object on the same root does not
  // fail here. start() points HOME and the XDG variables at these four.
  for (const char* folder : {"home", "data", "cache", "config"}) std::filesystem::create_directories(root_ / folder);
}

ApplicationProcess::~ApplicationProcess() {
  // After a wait has reaped the child, its pid may belong to another process, hence the has_ended_
  // test before the kill.
  if (pid_ > 0 && !has_ended_) {
    ::kill(pid_, SIGKILL);
    (void)wait_for_exit();
  }
  if (out_ != nullptr) std::fclose(out_);
}

std::string ApplicationProcess::standard_error() const { return read_file_text(root_ / (prefix() + "stderr.txt")); }

bool ApplicationProcess::start(const std::map<std::string, std::string>& extra,
                               const std::vector<std::string>& extra_arguments) {
  if (out_ != nullptr) std::fclose(out_);
  out_ = nullptr;
  exit_status_.reset();
  has_ended_ = false;
  // A map lets a later assignment replace an inherited variable instead of adding a second entry.
  // The split is at the first '=', so "OPTS=a=b" becomes the name OPTS with the value "a=b".
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    variables[text.substr(0, text.find('='))] = text.substr(text.find('=') + 1);
  }
  variables["HOME"] = home().string();
  variables["XDG_DATA_HOME"] = (root_ / "data").string();
  variables["XDG_CACHE_HOME"] = (root_ / "cache").string();
  variables["XDG_CONFIG_HOME"] = (root_ / "config").string();
  variables["VANTORIX_UI_PORT"] = "0";
  // Applied last, so the caller can override even HOME and the port set above.
  for (const auto& [name, value] : extra) variables[name] = value;
  std::vector<std::string> texts;
  for (const auto& [name, value] : variables) texts.push_back(name + "=" + value);
  // The pointers lead into the strings of texts, so texts must be complete before they are taken:
  // a later push_back could move the strings.
  std::vector<char*> environment;
  for (auto& text : texts) environment.push_back(text.data());
  environment.push_back(nullptr);

  int out[2];
  if (::pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string error_file = (root_ / (prefix() + "stderr.txt")).string();
  // Appending keeps the standard error of earlier runs when the process is started again in the
  // same root.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  std::vector<std::string> arguments = {built_executable(), "--headless", "--host-log", host_log().string()};
  arguments.insert(arguments.end(), extra_arguments.begin(), extra_arguments.end());
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // Without this, host_ready() could return the port and token of the previous run before the new
  // process writes its log.
  std::filesystem::remove(host_log());
  const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // The stream takes over the read end, so closing out_ closes the descriptor. The write end is
  // closed just before, since a copy kept here would stop next_line() from ever seeing the end of
  // the output.
  out_ = ::fdopen(out[0], "r");
  return spawned == 0 && out_ != nullptr;
}

std::optional<std::string> ApplicationProcess::next_line() {
  // fgets has no timeout, so it blocks on a thread of its own while this one waits with a
  // deadline. The line keeps its newline, and one longer than 4095 characters arrives in pieces
  // over several calls.
  auto line = std::async(std::launch::async, [this]() -> std::optional<std::string> {
    char buffer[4096];
    if (std::fgets(buffer, sizeof buffer, out_) == nullptr) return std::nullopt;
    return std::string(buffer);
  });
  // The future's destructor waits for the reading thread, so returning without the kill would
  // hang. has_ended_ stays false here; the child is still to be reaped by wait_for_exit() or the
  // destructor.
  if (line.wait_for(kDeadline) != std::future_status::ready) {
    ::kill(pid_, SIGKILL);  // ends the read too
    return std::nullopt;
  }
  return line.get();
}

bool ApplicationProcess::signal(int number) { return pid_ > 0 && !has_ended_ && ::kill(pid_, number) == 0; }

std::optional<int> ApplicationProcess::wait_for_exit() {
  // A child can be reaped once only, so later calls repeat the stored result.
  if (has_ended_) return exit_status_;
  auto waited = std::async(std::launch::async, [pid = pid_] {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid ? status : -1;
  });
  // The kill makes the blocked waitpid return, which lets get() below finish.
  if (waited.wait_for(kDeadline) != std::future_status::ready) ::kill(pid_, SIGKILL);
  const int status = waited.get();
  has_ended_ = true;
  if (status != -1 && WIFEXITED(status)) exit_status_ = WEXITSTATUS(status);
  return exit_status_;
}

std::optional<HostReady> host_ready(const std::filesystem::path& host_log) {
  const std::string log = read_file_text(host_log);
  // A first line without its newline may still be in the middle of being written, so it counts as
  // not ready and the caller can ask again.
  if (log.find('\n') == std::string::npos) return std::nullopt;
  auto ready = common::json::parse(log.substr(0, log.find('\n')));
  if (!ready || ready->find("port") == nullptr || ready->find("control") == nullptr) return std::nullopt;
  return HostReady{static_cast<std::uint16_t>(ready->find("port")->to_u64().value_or(0)),
                   ready->find("control")->as_string()};
}

// Cuts from behind "token=" (six characters) to the next separator or the end. In
// "?token=ab12&x=1" the match is at 1, the value runs from 7 to 11, and the result is "ab12". Line
// ends count as separators because next_line() leaves them on.
std::string window_token(const std::string& address) {
  const auto at = address.find("token=");
  if (at == std::string::npos) return {};
  const auto from = at + 6;
  const auto to = address.find_first_of("&#\r\n", from);
  return address.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

HttpAnswer post(std::uint16_t port, const std::string& target, const std::vector<HttpHeader>& headers,
                std::string_view content_type, std::string body) {
  try {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    asio::connect(socket, asio::ip::tcp::resolver(io).resolve("127.0.0.1", std::to_string(port)));
    http::request<http::string_body> request(http::verb::post, target, 11);
    request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    request.set(http::field::origin, "http://127.0.0.1:" + std::to_string(port));
    // set() replaces a field of the same name, so a caller's header can override the host and
    // origin above, but not the content type below.
    for (const auto& [name, value] : headers) request.set(name, value);
    request.set(http::field::content_type, content_type);
    request.body() = std::move(body);
    // Derives Content-Length from the body, so it must come after the body is in place.
    request.prepare_payload();
    http::write(socket, request);
    boost::beast::flat_buffer buffer;
    http::response_parser<http::string_body> response;
    response.body_limit(boost::none);  // byte replies may be images of many MiB
    http::read(socket, buffer, response);
    return {response.get().result_int(), response.get().body()};
  } catch (const std::exception&) {
    return {};  // the process ended or refused the connection: the caller judges
  }
}

HttpAnswer post_json(std::uint16_t port, const std::string& target, const std::string& header_name,
                     const std::string& header_value, const std::string& body) {
  return post(port, target, {{header_name, header_value}}, "application/json", body);
}

}  // namespace vantorix::test_support
