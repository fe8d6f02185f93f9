/*
 * Points the home and XDG variables at folders under a temporary root and puts the earlier values
 * back on destruction, nullopt standing for a variable that was unset.
 */
#include "support/temporary_home.h"

#include <stdlib.h>

namespace vantorix::test_support {

namespace {

void put_variable(const std::string& name, const std::optional<std::string>& value) {
  if (value) ::setenv(name.c_str(), value->c_str(), 1);
  else ::unsetenv(name.c_str());
}

}  // namespace

TemporaryHome::TemporaryHome() {
  for (const auto& folder : {home(), data_home(), cache_home(), config_home()}) std::filesystem::create_directories(folder);
  set_variable("HOME", home().string());
  set_variable("XDG_DATA_HOME", data_home().string());
  set_variable("XDG_CACHE_HOME", cache_home().string());
  set_variable("XDG_CONFIG_HOME", config_home().string());
}

TemporaryHome::~TemporaryHome() {
  for (const auto& [name, value] : earlier_) put_variable(name, value);
}

void TemporaryHome::set_variable(const std::string& name, const std::optional<std::string>& value) {
  // Only the first change records a value: a second call for HOME would otherwise save the
  // fixture's own folder as the one to restore.
  if (!earlier_.contains(name)) {
    const char* current = ::getenv(name.c_str());
    earlier_.emplace(name, current ? std::optional<std::string>(current) : std::nullopt);
  }
  put_variable(name, value);
}

}  // namespace vantorix::test_support
