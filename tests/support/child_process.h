#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::test_support {

// What a shell command printed on its standard output (the test's own command lines).
std::string output_of(const std::string& command);

// The processor time this process has used so far (user + system), every thread counted.
std::chrono::duration<double> own_cpu_time();

// The full path of a program on PATH; none when it is not installed.
std::optional<std::string> find_program(std::string_view name);

// How a program ended and the processor time it used (user + system).
struct ChildExit {
  int exit_code = -1;  // -1 when it was killed by a signal
  std::chrono::duration<double> cpu_seconds{0};
};

// A program a test started, ended (SIGTERM, then waited for) when the object goes, unless it was
// waited for to end by itself.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Starts arguments[0] (a path) with the rest as its arguments. `descriptor_3`, when given,
  // becomes the program's descriptor 3. False when it could not be started.
  bool start(const std::vector<std::string>& arguments, std::optional<int> descriptor_3 = std::nullopt);

  // Sends the signal to the running program; false when it is not running.
  bool signal(int number);

  // The processor time the running program has used so far (user + system, every thread, at the
  // kernel's tick resolution); none when it is not running.
  std::optional<std::chrono::duration<double>> cpu_time() const;

  // Waits until the program ends by itself; none when it was not started or was waited for already.
  std::optional<ChildExit> wait_for_exit();

 private:
  pid_t pid_ = -1;
};

}  // namespace vantorix::test_support
