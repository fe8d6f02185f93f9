#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace vantorix::test_support {

// The full path of a program on PATH; none when it is not installed.
std::optional<std::string> find_program(std::string_view name);

// A program a test started, ended (SIGTERM, then waited for) when the object goes.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Starts arguments[0] (a path) with the rest as its arguments. `descriptor_3`, when given,
  // becomes the program's descriptor 3. False when it could not be started.
  bool start(const std::vector<std::string>& arguments, std::optional<int> descriptor_3 = std::nullopt);

 private:
  pid_t pid_ = -1;
};

}  // namespace vantorix::test_support
