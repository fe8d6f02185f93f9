/*
 * Finds the per-user data and cache folders from the environment, trying the XDG variable first
 * and a folder under HOME second.
 */
#include "app/app_folders.h"

#include "context/application_identity.h"

#include <cstdlib>
#include <optional>

namespace vantorix::app {
namespace {

constexpr std::string_view kNoHomeFolder = "Could not find your home folder";

std::optional<std::filesystem::path> absolute_variable(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable counts as unset, so the fallback still applies.
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::optional<std::filesystem::path> base_folder(const char* xdg_variable, std::string_view home_relative) {
  if (auto path = absolute_variable(xdg_variable)) return path;
  // With HOME=/home/user and no XDG_CACHE_HOME this gives /home/user/.cache. home_relative must
  // stay relative, since an absolute right side would replace the home path.
  if (auto home = absolute_variable("HOME")) return *home / home_relative;
  return std::nullopt;
}

}  // namespace

common::Result<AppFolders> resolve_app_folders() {
  auto data = base_folder("XDG_DATA_HOME", ".local/share");
  auto cache = base_folder("XDG_CACHE_HOME", ".cache");
  // Both folders are required, but HOME matters only if an XDG variable gives no path.
  if (!data || !cache) return common::AppError::message(std::string(kNoHomeFolder));
  return AppFolders{*data / context::kIdentifier, *cache / context::kIdentifier};
}

}  // namespace vantorix::app
