#include "common/app_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace vantorix::common {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoHomeFolder = "Could not find your home folder";

// A variable that holds an absolute path; unset, empty and relative values count as absent.
std::optional<fs::path> absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::optional<fs::path> home_folder() {
  if (auto home = absolute_variable("HOME")) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
    return std::nullopt;
  }
  if (found->pw_dir == nullptr || found->pw_dir[0] != '/') return std::nullopt;
  return fs::path(found->pw_dir);
}

std::optional<fs::path> user_config_dir() {
  if (auto config_home = absolute_variable("XDG_CONFIG_HOME")) return config_home;
  auto home = home_folder();
  if (!home) return std::nullopt;
  return *home / ".config";
}

namespace {

// The application's folder under an XDG base folder: the variable's folder when it is usable,
// else the default below the home folder.
Result<fs::path> app_folder_under(const char* variable, const fs::path& default_below_home) {
  if (auto base = absolute_variable(variable)) return *base / kAppIdentifier;
  auto home = home_folder();
  if (!home) return AppError::message(std::string(kNoHomeFolder));
  return *home / default_below_home / kAppIdentifier;
}

}  // namespace

Result<fs::path> app_data_dir() { return app_folder_under("XDG_DATA_HOME", fs::path(".local") / "share"); }

Result<fs::path> app_cache_dir() { return app_folder_under("XDG_CACHE_HOME", ".cache"); }

}  // namespace vantorix::common
