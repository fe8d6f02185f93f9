/*
 * Logs the arguments as a JSON array, one string each and not joined, so spaces inside an argument
 * stay unambiguous, then returns the wrapped launcher's result.
 */
#include "app/host/logged_process_launcher.h"

#include "common/json/json.h"

namespace vantorix::app {

common::Result<void> LoggedProcessLauncher::start(const std::vector<std::string>& argv) {
  namespace json = common::json;
  json::Value arguments = json::Value::array({});
  for (const auto& argument : argv) arguments.push_back(argument);
  json::Value line = json::Value::object();
  line.set("op", "process");
  line.set("argv", std::move(arguments));
  log_.write(line);
  return launcher_->start(argv);
}

}  // namespace vantorix::app
