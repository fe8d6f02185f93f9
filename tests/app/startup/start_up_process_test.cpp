#include "common/json/json.h"
#include "library/project/project.h"
#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace vantorix::app {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace fs = std::filesystem;
namespace json = common::json;
using asio::ip::tcp;

constexpr auto kDeadline = std::chrono::seconds(30);

// The built application in a home of its own: its standard output read line by line, its
// standard error kept in a file, its exit status once it ends.
class Application {
 public:
  explicit Application(const fs::path& root) : root_(root) {
    for (const char* folder : {"home", "data", "cache", "config"}) fs::create_directories(root / folder);
  }
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application() {
    if (pid_ > 0 && !exit_status_) {
      ::kill(pid_, SIGKILL);
      (void)wait_for_exit();
    }
    if (out_ != nullptr) std::fclose(out_);
  }

  fs::path home() const { return root_ / "home"; }
  fs::path host_log() const { return root_ / "host.log"; }
  std::string standard_error() const { return test_support::read_file_text(root_ / "stderr.txt"); }

  bool start() {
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
    std::vector<std::string> texts;
    for (const auto& [name, value] : variables) texts.push_back(name + "=" + value);
    std::vector<char*> environment;
    for (auto& text : texts) environment.push_back(text.data());
    environment.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string error_file = (root_ / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> arguments = {VANTORIX_EXECUTABLE, "--headless", "--host-log", host_log().string()};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = ::fdopen(out[0], "r");
    return spawned == 0 && out_ != nullptr;
  }

  // The next line of standard output, none when the output ended or the deadline passed.
  std::optional<std::string> next_line() {
    auto line = std::async(std::launch::async, [this]() -> std::optional<std::string> {
      char buffer[4096];
      if (std::fgets(buffer, sizeof buffer, out_) == nullptr) return std::nullopt;
      return std::string(buffer);
    });
    if (line.wait_for(kDeadline) != std::future_status::ready) {
      ::kill(pid_, SIGKILL);  // ends the read too
      return std::nullopt;
    }
    return line.get();
  }

  // The exit status, none when the process did not end normally in time.
  std::optional<int> wait_for_exit() {
    if (exit_status_) return exit_status_;
    auto waited = std::async(std::launch::async, [pid = pid_] {
      int status = 0;
      return ::waitpid(pid, &status, 0) == pid ? status : -1;
    });
    if (waited.wait_for(kDeadline) != std::future_status::ready) ::kill(pid_, SIGKILL);
    const int status = waited.get();
    if (status == -1 || !WIFEXITED(status)) return std::nullopt;
    exit_status_ = WEXITSTATUS(status);
    return exit_status_;
  }

 private:
  fs::path root_;
  pid_t pid_ = -1;
  std::FILE* out_ = nullptr;
  std::optional<int> exit_status_;
};

// What the desktop would send, through the control endpoint. The answer is not waited for: the
// answer to "exit" may be cut off by the exit itself.
void send_control(std::uint16_t port, const std::string& token, const std::string& act) {
  asio::io_context io;
  tcp::socket socket(io);
  asio::connect(socket, tcp::resolver(io).resolve("127.0.0.1", std::to_string(port)));
  http::request<http::string_body> request(http::verb::post, "/_host/" + act, 11);
  request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
  request.set("X-Vantorix-Control", token);
  request.set(http::field::content_type, "application/json");
  request.body() = "{}";
  request.prepare_payload();
  http::write(socket, request);
}

TEST(StartUpProcess, ALibraryRootThatCannotBeCreatedEndsWithStatus101AndTheMessage) {
  test_support::TemporaryFolder folder;
  Application application(folder.path());
  test_support::write_file_text(application.home() / "Vantorix", "a file where the library belongs");
  ASSERT_TRUE(application.start());
  EXPECT_EQ(application.wait_for_exit(), 101);
  EXPECT_TRUE(application.standard_error().starts_with("Failed to setup app: File error: "))
      << application.standard_error();
}

TEST(StartUpProcess, StartsOverAnInterruptedImportAndEndsCleanlyOnExit) {
  test_support::TemporaryFolder folder;
  Application application(folder.path());
  const std::string id = "0f8fad5b-d9cb-469f-a165-000000000001";
  const fs::path project_file = application.home() / "Vantorix" / (id + ".vantorix") / "project.json";
  fs::create_directories(project_file.parent_path());
  test_support::write_file_text(project_file, R"({"schema":"vantorix.desktop.project","version":1,"id":")" + id +
                                                  R"(","title":"Import","createdAt":1,"updatedAt":1,)"
                                                  R"("mode":"screen","status":"importing"})");
  ASSERT_TRUE(application.start());

  // The main window's address is printed once the setup hook is done.
  const auto address = application.next_line();
  ASSERT_TRUE(address) << application.standard_error();
  EXPECT_TRUE(address->starts_with("http://127.0.0.1:")) << *address;
  auto stored = json::from_text<library::Project>(test_support::read_file_text(project_file));
  ASSERT_TRUE(stored) << stored.error().display();
  EXPECT_EQ(stored->status, "failed");

  const std::string log = test_support::read_file_text(application.host_log());
  auto ready = json::parse(log.substr(0, log.find('\n')));
  ASSERT_TRUE(ready) << log;
  const auto port = static_cast<std::uint16_t>(ready->find("port")->to_u64().value_or(0));
  send_control(port, ready->find("control")->as_string(), "exit");
  EXPECT_EQ(application.wait_for_exit(), 0) << application.standard_error();
}

}  // namespace
}  // namespace vantorix::app
