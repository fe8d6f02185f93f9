/*
 * Logs each address or list of paths, then hands it to the wrapped opener and returns that result,
 * so a line shows an attempt and not a success.
 */
#include "app/host/logged_opener.h"

#include "common/json/json.h"

namespace vantorix::app {

namespace json = common::json;

common::Result<void> LoggedOpener::open_url(const std::string& url) {
  json::Value line = json::Value::object();
  line.set("op", "open");
  line.set("url", url);
  log_.write(line);
  return opener_->open_url(url);
}

common::Result<void> LoggedOpener::reveal(const std::vector<std::filesystem::path>& items) {
  // Without items the line is still written, with an empty array.
  json::Value paths = json::Value::array({});
  for (const auto& item : items) paths.push_back(item.string());
  json::Value line = json::Value::object();
  line.set("op", "reveal");
  line.set("paths", std::move(paths));
  log_.write(line);
  return opener_->reveal(items);
}

}  // namespace vantorix::app
