#include "app/host/logged_clipboard.h"

#include "common/json/value.h"
#include "library/project/path_text.h"

namespace vantorix::app {

common::Result<void> LoggedClipboard::copy_files(std::span<const std::filesystem::path> files) {
  if (clipboard_) {
    auto copied = clipboard_->copy_files(files);
    if (!copied) return copied;
  }
  common::json::Value line = common::json::Value::object();
  line.set("op", "clipboard");
  common::json::Value paths = common::json::Value::array();
  for (const auto& file : files) paths.push_back(library::path_text(file));
  line.set("files", std::move(paths));
  line.set("uriList", platform::file_uri_list(files));
  log_.write(line);
  return {};
}

common::Result<void> LoggedClipboard::copy_text(std::string_view text) {
  if (clipboard_) {
    auto copied = clipboard_->copy_text(text);
    if (!copied) return copied;
  }
  common::json::Value line = common::json::Value::object();
  line.set("op", "clipboard");
  line.set("text", text);
  log_.write(line);
  return {};
}

common::Result<void> LoggedClipboard::copy_image(const platform::Image& image) {
  if (clipboard_) {
    auto copied = clipboard_->copy_image(image);
    if (!copied) return copied;
  }
  common::json::Value size = common::json::Value::object();
  size.set("width", static_cast<std::uint64_t>(image.width));
  size.set("height", static_cast<std::uint64_t>(image.height));
  common::json::Value line = common::json::Value::object();
  line.set("op", "clipboard");
  line.set("image", std::move(size));
  log_.write(line);
  return {};
}

}  // namespace vantorix::app
