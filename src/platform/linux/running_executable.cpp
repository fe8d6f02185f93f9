/*
 * Finds the running program's file, tests whether it can be replaced, and starts an executable in
 * this process's place, using /proc and POSIX calls.
 */
#include "platform/linux/running_executable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vantorix::platform::linux {

namespace fs = std::filesystem;

fs::path running_executable() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : path;
}

bool can_replace_executable(const fs::path& executable) {
  const fs::path folder = executable.parent_path();
  // A bare file name has no parent folder to probe.
  if (executable.empty() || folder.empty()) return false;
  const fs::path probe = folder / (".vantorix-update-" + std::to_string(::getpid()));
  if (::mkdir(probe.c_str(), 0777) != 0) return false;
  // Only the creation tells whether the folder is writable; a probe left behind is harmless.
  ::rmdir(probe.c_str());
  struct stat metadata {};
  if (::stat(executable.c_str(), &metadata) != 0) return false;
  // Any one write bit, of owner, group or others, is enough.
  return (metadata.st_mode & 0222) != 0;
}

common::AppError run_in_place_of_process(const fs::path& executable, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // The pointers borrow the caller's strings, which execv leaves unchanged.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  ::execv(executable.c_str(), argv.data());
  return common::AppError::file(std::error_code(errno, std::generic_category()));
}

}  // namespace vantorix::platform::linux
