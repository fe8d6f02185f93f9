#pragma once

#include "cloud/cloud.h"
#include "common/json/json.h"
#include "common/result.h"
#include "platform/clipboard.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Sharing a screenshot of the screenshot folder on the web application: its PNG is stored with
// the backend, a screenshot record made for it, and its share address written beside it and put
// on the clipboard.
// Thread-safe; blocks its thread for the whole upload (run it on the pool for blocking work).
namespace vantorix::cloud {

namespace json = common::json;

inline constexpr std::string_view kScreenshotProgressKey = "screenshot";

struct ScreenshotShare {
  std::string share_url;
};
constexpr auto json_record(json::Tag<ScreenshotShare>) {
  return json::record<ScreenshotShare>("ScreenshotShare", json::required("shareUrl", &ScreenshotShare::share_url));
}

// `path` comes from the interface: only a file inside `folder` is sent. Its title is the file
// name without its trailing ".png"s; width and height go to the backend when both are known.
// Every backend call is made for the organisation active at the start. Fails with the screenshot
// path's sentences, the token machinery's, the uploader's, the backend's, or the JSON reader's
// text for an answer without a share token; a clipboard that refuses the link fails nothing, as
// the reply carries it too.
common::Result<ScreenshotShare> upload_screenshot(const Cloud& cloud, const std::filesystem::path& folder,
                                                  platform::Clipboard& clipboard, std::string_view path,
                                                  std::optional<std::uint32_t> width,
                                                  std::optional<std::uint32_t> height);

}  // namespace vantorix::cloud
