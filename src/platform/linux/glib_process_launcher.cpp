/*
 * Starts a program by handing its argument list to GLib's asynchronous spawn, without waiting for
 * it to end.
 */
#include "platform/linux/glib_process_launcher.h"

#include <glib.h>

namespace vantorix::platform::linux {

common::Result<void> GlibProcessLauncher::start(const std::vector<std::string>& argv) {
  if (argv.empty()) return common::AppError::message("no program to start");
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  // GLib's signature wants char*, though it does not change the strings; they stay owned by argv.
  for (const auto& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  // The null pointer marks the end of the list for GLib.
  pointers.push_back(nullptr);
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD, GLib forks twice: the program is nobody's child here.
  const bool is_started =
      g_spawn_async(nullptr, pointers.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
  if (!is_started) {
    // The message is copied before the error that holds it is freed.
    std::string reason = error != nullptr ? error->message : "the program cannot be started";
    g_clear_error(&error);
    return common::AppError::message(std::move(reason));
  }
  return {};
}

}  // namespace vantorix::platform::linux
