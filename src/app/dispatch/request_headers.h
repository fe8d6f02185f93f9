#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantorix::app {

// The headers of a command request as the transport received them, in arrival order.
// Names match without regard to ASCII case, as HTTP header names do.
class RequestHeaders {
 public:
  void add(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }
  // The value of the first header of that name, or nullptr when there is none.
  const std::string* find(std::string_view name) const;
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace vantorix::app
