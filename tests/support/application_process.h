#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::test_support {

// The built application (`vantorix --headless`) in a home of its own under `root`: its standard
// output read line by line, its standard error kept in a file, its exit status once it ends.
// It can be started again in the same home after it ended.
class ApplicationProcess {
 public:
  // Processes of one root share their folders; a `name` keeps their host logs and standard error
  // apart ("<name>.host.log", "<name>.stderr.txt").
  explicit ApplicationProcess(std::filesystem::path root, std::string name = {});
  ApplicationProcess(const ApplicationProcess&) = delete;
  ApplicationProcess& operator=(const ApplicationProcess&) = delete;
  ~ApplicationProcess();  // kills a process still running

  std::filesystem::path home() const { return root_ / "home"; }
  std::filesystem::path library_root() const { return home() / "Vantorix"; }
  std::filesystem::path host_log() const { return root_ / (prefix() + "host.log"); }
  std::string standard_error() const;

  // `extra` is added to (or replaces in) the test's own environment, e.g. DISPLAY; `arguments`
  // follow the host's own.
  bool start(const std::map<std::string, std::string>& extra = {}, const std::vector<std::string>& arguments = {});

  // The next line of standard output, none when the output ended or 30 s passed. The first is
  // the main window's address, printed once the setup hook is done.
  std::optional<std::string> next_line();

  bool signal(int number);
  // The exit status, none when the process did not end normally within 30 s (it is killed then)
  // or was killed by a signal.
  std::optional<int> wait_for_exit();

 private:
  std::string prefix() const { return name_.empty() ? std::string() : name_ + "."; }

  std::filesystem::path root_;
  std::string name_;
  pid_t pid_ = -1;
  std::FILE* out_ = nullptr;
  std::optional<int> exit_status_;
  bool has_ended_ = false;
};

// The port and control token of the host log's first line; none before it is written.
struct HostReady {
  std::uint16_t port = 0;
  std::string control;
};
std::optional<HostReady> host_ready(const std::filesystem::path& host_log);

// The window token in a window's address ("…?token=T…" or "…#…token=T").
std::string window_token(const std::string& address);

struct HttpAnswer {
  unsigned status = 0;
  std::string body;
};
using HttpHeader = std::pair<std::string, std::string>;
// POSTs `body` with the given type and headers to 127.0.0.1:`port` at `target`, and reads the
// answer whatever its size; status 0 when the connection failed.
HttpAnswer post(std::uint16_t port, const std::string& target, const std::vector<HttpHeader>& headers,
                std::string_view content_type, std::string body);
// POSTs `body` as JSON to 127.0.0.1:`port` at `target` with the given header, and reads the
// answer; status 0 when the connection failed.
HttpAnswer post_json(std::uint16_t port, const std::string& target, const std::string& header_name,
                     const std::string& header_value, const std::string& body);

}  // namespace vantorix::test_support
