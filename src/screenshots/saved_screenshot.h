#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <string>

namespace vantorix::screenshots {

namespace json = common::json;

// A screenshot just saved into the screenshot folder (written compact).
struct SavedScreenshot {
  std::string path;  // as text, ill-formed UTF-8 replaced
  std::string file_name;
  std::uint32_t width = 0;  // pixels
  std::uint32_t height = 0;

  friend bool operator==(const SavedScreenshot&, const SavedScreenshot&) = default;
};

constexpr auto json_record(json::Tag<SavedScreenshot>) {
  using S = SavedScreenshot;
  return json::record<S>("SavedScreenshot", json::required("path", &S::path), json::required("fileName", &S::file_name),
                         json::required("width", &S::width), json::required("height", &S::height));
}

}  // namespace vantorix::screenshots
