#pragma once

#include "common/json/json.h"

#include <optional>
#include <string>

namespace vantorix::library {

namespace json = common::json;

// Names of a project's media files inside its folder, never paths.
struct ProjectFiles {
  std::optional<std::string> screen;     // e.g. "screen.mp4"
  std::optional<std::string> camera;     // "camera.mp4" or "camera.webm"
  std::optional<std::string> cursor;     // "cursor.json"
  std::optional<std::string> thumbnail;  // "thumbnail.jpg" or "thumbnail.png"
  std::optional<std::string> audio;      // a separate audio file of a cloud import
  std::optional<std::string> keys;       // "keys.json"
  json::Value unknown_members;

  friend bool operator==(const ProjectFiles&, const ProjectFiles&) = default;
};

constexpr auto json_record(json::Tag<ProjectFiles>) {
  return json::record<ProjectFiles>("ProjectFiles", json::defaulted("screen", &ProjectFiles::screen),
                                    json::defaulted("camera", &ProjectFiles::camera),
                                    json::defaulted("cursor", &ProjectFiles::cursor),
                                    json::defaulted("thumbnail", &ProjectFiles::thumbnail),
                                    json::defaulted("audio", &ProjectFiles::audio).left_out_when_none(),
                                    json::defaulted("keys", &ProjectFiles::keys).left_out_when_none())
      .keeping_unknown_members(&ProjectFiles::unknown_members);
}

}  // namespace vantorix::library
