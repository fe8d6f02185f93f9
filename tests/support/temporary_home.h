#pragma once

#include "support/temporary_folder.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vantorix::test_support {

// Points HOME and the XDG base folders (data, config, cache) at fresh folders for the fixture's
// life, so nothing a test runs can reach the real home, then puts the earlier values back.
// The environment is process-wide: use it only where no other thread reads it meanwhile.
class TemporaryHome {
 public:
  TemporaryHome();
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;
  ~TemporaryHome();

  std::filesystem::path home() const { return root_.path() / "home"; }
  std::filesystem::path data_home() const { return root_.path() / "data"; }
  std::filesystem::path cache_home() const { return root_.path() / "cache"; }
  std::filesystem::path config_home() const { return root_.path() / "config"; }

  // Sets one variable, or unsets it with nullopt, until the fixture goes.
  void set_variable(const std::string& name, const std::optional<std::string>& value);

 private:
  TemporaryFolder root_;
  // The value each changed variable had before the fixture, none when it was unset.
  std::map<std::string, std::optional<std::string>> earlier_;
};

}  // namespace vantorix::test_support
