#pragma once

#include "app/dispatch/request_headers.h"
#include "common/json/value.h"

#include <string>
#include <variant>

namespace vantorix::app {

// The body of a raw-body call. It is moved, never copied, from the transport to the command; a
// command that stores it may move the bytes out.
struct RawBytes {
  std::string bytes;
};

// Named arguments (a JSON value, normally an object with camelCase keys) or raw bytes.
using Payload = std::variant<common::json::Value, RawBytes>;

// One call of an application command, as the shell hands it over after its permission check.
struct CommandRequest {
  std::string name;
  // The label of the window that sent the call (for example "main").
  std::string window_label;
  Payload payload;
  RequestHeaders headers;
};

}  // namespace vantorix::app
