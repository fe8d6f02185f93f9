#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

// What the share dialog, the capture stack and the agents' share tool ask of a publish of a
// project's published video. Thread-safe: plain data.
namespace vantorix::cloud {

namespace json = common::json;

struct UploadOptions {
  std::string id;
  bool make_public = false;
  // The published video's size in pixels; sent only when both are known.
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  friend bool operator==(const UploadOptions&, const UploadOptions&) = default;
};
constexpr auto json_record(json::Tag<UploadOptions>) {
  using O = UploadOptions;
  return json::record<O>("UploadOptions", json::required("id", &O::id), json::defaulted("makePublic", &O::make_public),
                         json::optional("width", &O::width), json::optional("height", &O::height));
}

}  // namespace vantorix::cloud
