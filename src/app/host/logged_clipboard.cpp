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

}  // namespace vantorix::app
