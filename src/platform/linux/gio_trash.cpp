/*
 * Moves files to the desktop's trash one by one, in the order given, with GIO. It stops at the
 * first failure and returns GLib's message.
 */
#include "platform/linux/gio_trash.h"

#include <gio/gio.h>

#include <memory>
#include <string>

namespace vantorix::platform::linux {
namespace {

struct ObjectUnref {
  void operator()(GFile* file) const { g_object_unref(file); }
};
using FileHandle = std::unique_ptr<GFile, ObjectUnref>;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorHandle = std::unique_ptr<GError, ErrorFree>;

}  // namespace

common::Result<void> GioTrash::move_to_trash(std::span<const std::filesystem::path> paths) {
  for (const std::filesystem::path& path : paths) {
    const FileHandle file(g_file_new_for_path(path.c_str()));
    GError* raw_error = nullptr;
    // Paths before a failing one stay in the trash and later ones are not tried; nothing is rolled
    // back.
    if (!g_file_trash(file.get(), nullptr, &raw_error)) {
      const ErrorHandle error(raw_error);
      return common::AppError::message(error ? std::string(error->message) : std::string("unknown error"));
    }
  }
  return {};
}

}  // namespace vantorix::platform::linux
