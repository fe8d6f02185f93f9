/*
 * Puts text, images and file lists on the GTK clipboard from any thread. Each write is packed into
 * a heap request with a promise and handed to GLib's main context; the caller waits on the
 * matching future for a limited time. Text and images share one helper that takes a function,
 * while files supply their own data through the callbacks provide() and release(). The main loop's
 * callback owns and frees the request, so it stays valid even when the caller has stopped waiting.
 */
#include "platform/linux/gtk_clipboard.h"

#include <gtk/gtk.h>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace vantorix::platform::linux {

namespace {

// How long a write may wait for the main loop.
constexpr std::chrono::seconds kMainLoopTimeout{10};

// Passed to GTK as each target's info number and handed back to provide() to tell which form is
// wanted.
enum Target : guint { kUriList, kCopiedFiles };

// What the clipboard hands out while it is ours; GTK frees it when another owner takes over.
struct Content {
  std::string uri_list;
  std::string copied_files;
};

struct Request {
  Content content;
  std::promise<bool> is_set;
};

// One write of a kind that GTK offers itself (text, an image), done on the main loop.
struct SimpleRequest {
  std::function<bool(::GtkClipboard*)> set;
  std::promise<bool> is_set;
};

// Called each time another program asks for the content, possibly long after the copy, so it only
// reads. The 8 is the number of bits per unit: the data goes out as plain bytes.
void provide(::GtkClipboard*, GtkSelectionData* selection, guint target, gpointer data) {
  const auto* content = static_cast<const Content*>(data);
  const std::string& bytes = target == kUriList ? content->uri_list : content->copied_files;
  gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
                         reinterpret_cast<const guchar*>(bytes.data()), static_cast<gint>(bytes.size()));
}

// GTK's signal that the content is no longer needed; the unique_ptr frees it on leaving.
void release(::GtkClipboard*, gpointer data) { std::unique_ptr<Content> owned(static_cast<Content*>(data)); }

gboolean set_on_main_loop(gpointer data) {
  // Takes back the ownership given up by release() in copy_files(), so the request is freed on
  // every way out.
  std::unique_ptr<Request> request(static_cast<Request*>(data));
  std::array<GtkTargetEntry, 2> targets{{{const_cast<gchar*>("text/uri-list"), 0, kUriList},
                                         {const_cast<gchar*>("x-special/gnome-copied-files"), 0, kCopiedFiles}}};
  auto content = std::make_unique<Content>(std::move(request->content));
  ::GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  const bool is_set =
      gtk_clipboard_set_with_data(clipboard, targets.data(), targets.size(), provide, release, content.get()) != FALSE;
  // When GTK refuses, it does not call release(), and the unique_ptr frees the content instead.
  if (is_set) (void)content.release();  // GTK owns it now and frees it through release()
  request->is_set.set_value(is_set);
  return G_SOURCE_REMOVE;
}

gboolean set_simple_on_main_loop(gpointer data) {
  std::unique_ptr<SimpleRequest> request(static_cast<SimpleRequest*>(data));
  request->is_set.set_value(request->set(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)));
  return G_SOURCE_REMOVE;
}

// Runs `set` on GLib's main loop (at once when called there) and waits for it.
common::Result<void> set_on_main_loop_and_wait(std::function<bool(::GtkClipboard*)> set) {
  auto request = std::make_unique<SimpleRequest>();
  request->set = std::move(set);
  // The future must be taken before the request is handed over: the callback may run and free it
  // before g_main_context_invoke returns.
  auto is_set = request->is_set.get_future();
  g_main_context_invoke(nullptr, set_simple_on_main_loop, request.release());
  if (is_set.wait_for(kMainLoopTimeout) != std::future_status::ready) {
    return common::AppError::message("the desktop did not answer");
  }
  if (!is_set.get()) return common::AppError::message("the desktop refused the clipboard");
  return {};
}

}  // namespace

common::Result<void> GtkClipboard::copy_text(std::string_view text) {
  // The lambda holds its own copy of the text, because it may run after the caller has timed out
  // and its string_view is gone.
  return set_on_main_loop_and_wait([copy = std::string(text)](::GtkClipboard* clipboard) {
    gtk_clipboard_set_text(clipboard, copy.data(), static_cast<gint>(copy.size()));
    return true;
  });
}

common::Result<void> GtkClipboard::copy_image(const Image& image) {
  // Checks that the buffer really holds every row, since the copy below reads stride() × height
  // bytes from it.
  if (image.width == 0 || image.height == 0 || image.rgba.size() < image.stride() * image.height) {
    return common::AppError::message("the image is empty");
  }
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width), static_cast<int>(image.height));
  if (pixbuf == nullptr) return common::AppError::message("the image is too large for the clipboard");
  const auto rowstride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  // Copied row by row because GdkPixbuf may pad its rows, so its row stride can be larger than the
  // image's.
  for (std::uint32_t row = 0; row < image.height; ++row) {
    std::memcpy(pixels + row * rowstride, image.rgba.data() + row * image.stride(), image.stride());
  }
  // GTK takes its own reference; ours goes once the request has run.
  std::shared_ptr<GdkPixbuf> owned(pixbuf, g_object_unref);
  // A std::function must be copyable, hence the shared pointer; it also keeps the pixels alive
  // until the main loop has run the request.
  return set_on_main_loop_and_wait([owned](::GtkClipboard* clipboard) {
    gtk_clipboard_set_image(clipboard, owned.get());
    return true;
  });
}

common::Result<void> GtkClipboard::copy_files(std::span<const std::filesystem::path> files) {
  auto request = std::make_unique<Request>();
  request->content.uri_list = file_uri_list(files);
  std::string copied = "copy";
  const std::string& list = request->content.uri_list;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t end = list.find("\r\n", at);
    copied += "\n" + list.substr(at, end - at);
    at = end + 2;
  }
  request->content.copied_files = std::move(copied);
  // Taken before release(), as the main loop may free the request at once.
  auto is_set = request->is_set.get_future();
  g_main_context_invoke(nullptr, set_on_main_loop, request.release());
  if (is_set.wait_for(kMainLoopTimeout) != std::future_status::ready) {
    return common::AppError::message("the desktop did not answer");
  }
  if (!is_set.get()) return common::AppError::message("the desktop refused the clipboard");
  return {};
}

}  // namespace vantorix::platform::linux
