/*
 * Hands addresses and files to the desktop through GIO. open_url() starts the default handler;
 * reveal() first asks the file manager over the session bus and, if that fails at any step, falls
 * back to open_url() on a folder. GLib errors are turned into messages and freed on the way.
 */
#include "platform/linux/gio_opener.h"

#include <gio/gio.h>

#include <memory>

namespace vantorix::platform::linux {
namespace {

constexpr int kShowItemsTimeoutMs = 5000;

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorHandle = std::unique_ptr<GError, ErrorFree>;

// Takes ownership of the error, which may be null; the fallback text is used then.
common::AppError failure(GError* error, const char* fallback) {
  ErrorHandle owned(error);
  return common::AppError::message(owned ? owned->message : fallback);
}

// Gives an empty string when GLib cannot convert the path, as with a relative one.
std::string file_uri(const std::filesystem::path& path) {
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(path.c_str(), nullptr, nullptr), &g_free);
  return uri ? std::string(uri.get()) : std::string();
}

}  // namespace

common::Result<void> GioOpener::open_url(const std::string& url) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    return failure(error, "no application opens that address");
  }
  return {};
}

common::Result<void> GioOpener::reveal(const std::vector<std::filesystem::path>& items) {
  if (items.empty()) return {};
  GError* error = nullptr;
  std::unique_ptr<GDBusConnection, decltype(&g_object_unref)> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error),
                                                                  &g_object_unref);
  if (bus) {
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    // The builder copies each string, so the temporary URI may go at once.
    for (const auto& item : items) g_variant_builder_add(&uris, "s", file_uri(item).c_str());
    // g_variant_new consumes the builder and the call takes the floating result, so neither is
    // freed here. `error` is still null at this point, because a bus was obtained.
    GVariant* reply =
        g_dbus_connection_call_sync(bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                    "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""),
                                    nullptr, G_DBUS_CALL_FLAGS_NONE, kShowItemsTimeoutMs, nullptr, &error);
    if (reply != nullptr) {
      g_variant_unref(reply);
      return {};
    }
  }
  // No file manager on the bus (or no bus): its folder is the next best thing.
  g_clear_error(&error);
  return open_url(file_uri(items.front().parent_path()));
}

}  // namespace vantorix::platform::linux
