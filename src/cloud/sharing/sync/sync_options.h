#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

// What the update dialog and the agents ask of a sync of a project's published edit to the
// cloud video it is linked to. Thread-safe: plain data.
namespace vantorix::cloud {

namespace json = common::json;

struct SyncOptions {
  std::string id;
  // Replace the cloud video even though it was edited on the web since this computer last synced
  // it; sent only after the person confirmed that.
  bool overwrite = false;
  // The published video's size in pixels; sent only when both are known.
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  friend bool operator==(const SyncOptions&, const SyncOptions&) = default;
};
constexpr auto json_record(json::Tag<SyncOptions>) {
  using O = SyncOptions;
  return json::record<O>("SyncOptions", json::required("id", &O::id), json::defaulted("overwrite", &O::overwrite),
                         json::optional("width", &O::width), json::optional("height", &O::height));
}

}  // namespace vantorix::cloud
