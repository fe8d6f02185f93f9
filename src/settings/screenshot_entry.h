#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::settings {

namespace json = common::json;

// One screenshot of the screenshot list (written compact).
struct ScreenshotEntry {
  std::string path;
  std::string file_name;
  // The file name without ".png".
  std::string title;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint64_t size_bytes = 0;
  std::uint64_t created_at = 0;
  // The untouched first version of the image exists beside it.
  bool edited = false;
  // From the share sidecar; none when there is no usable sidecar.
  std::optional<std::string> share_url;

  friend bool operator==(const ScreenshotEntry&, const ScreenshotEntry&) = default;
};

constexpr auto json_record(json::Tag<ScreenshotEntry>) {
  using E = ScreenshotEntry;
  return json::record<E>("ScreenshotEntry", json::required("path", &E::path), json::required("fileName", &E::file_name),
                         json::required("title", &E::title), json::required("width", &E::width),
                         json::required("height", &E::height), json::required("sizeBytes", &E::size_bytes),
                         json::required("createdAt", &E::created_at), json::required("edited", &E::edited),
                         json::optional("shareUrl", &E::share_url));
}

}  // namespace vantorix::settings
