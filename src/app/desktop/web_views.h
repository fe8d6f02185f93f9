#pragma once

#include "common/result.h"

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>

namespace vantorix::app::desktop {

// The name of the script message handler through which an outside page calls the core.
inline constexpr const char* kPageBridgeHandler = "vantorix";

// What every web view of the application shares: one web context whose site data (local
// storage among it) and cache live in fixed folders, so they survive restarts, the settings the
// interface relies on, and the page scripts that work around this engine's faults.
// Main thread only.
class WebViews {
 public:
  // Fails when the folders cannot be created.
  static common::Result<WebViews> open(const std::filesystem::path& data_folder,
                                       const std::filesystem::path& cache_folder);
  WebViews(WebViews&& other) noexcept;
  WebViews& operator=(WebViews&&) = delete;
  WebViews(const WebViews&) = delete;
  ~WebViews();

  // A new web view of the shared context with the shared settings and scripts. Floating: its
  // container takes the reference.
  WebKitWebView* create_view() const;
  // A web view for a window that shows an outside web application (the sign-in window): a
  // context and persistent data store of its own, so that clearing its site data never touches
  // the interface's, the page bridge (window.__vantorixInvoke, delivered to the "vantorix"
  // script message handler) and `init_script`, both at the start of each top-frame page.
  // Floating like create_view().
  WebKitWebView* create_outside_view(const std::string& init_script) const;
  // The settings for the small clear windows floating over the desktop (the recorder bar, the
  // countdown, the pill): the shared ones without hardware acceleration. Through a software GL,
  // as on a display without a GPU, the accelerated path left such a window blank for a second
  // or two each time it was shown again; these pages draw little and need none of it.
  WebKitSettings* floating_settings() const { return floating_settings_; }
  // The application's own origin ("http://127.0.0.1:P"); its pages alone get the camera.
  const std::string& origin() const { return origin_; }
  void set_origin(std::string origin) { origin_ = std::move(origin); }

 private:
  WebViews(WebKitWebContext* context, WebKitWebContext* outside_context, WebKitSettings* settings,
           WebKitSettings* floating_settings, WebKitUserScript* script);

  WebKitWebContext* context_;
  WebKitWebContext* outside_context_;
  WebKitSettings* settings_;
  WebKitSettings* floating_settings_;
  WebKitUserScript* script_;
  std::string origin_;
};

// Whether the address is on the origin (scheme, host and port the same).
bool is_same_origin(std::string_view address, std::string_view origin);

// Puts GStreamer's rank changes into the environment before the first view starts its media
// engine: the software AAC decoder and the AV1 encoder misbehave in this engine's pipelines.
void demote_faulty_media_elements();

}  // namespace vantorix::app::desktop
