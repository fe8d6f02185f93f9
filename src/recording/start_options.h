#pragma once

#include "common/json/json.h"
#include "settings/capture_source.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::recording {

namespace json = common::json;

// What the interface asks of a new recording (the `options` of `start_recording`). Every key may
// be missing; the plain booleans take no null, the others read null as absent.
struct StartOptions {
  // The display to record when `source` is absent; with both absent the pointer's display is.
  std::optional<std::uint32_t> display_id{};
  std::optional<settings::CaptureSource> source{};
  bool system_audio = false;
  bool microphone = true;
  std::optional<std::string> microphone_device_id{};  // none: the system's default microphone
  // A camera layer is recorded beside the screen by the interface; decides the project's mode.
  bool camera = false;
  std::optional<std::string> title{};
  // Absent counts as on; an explicit false is stored in the project.
  std::optional<bool> click_highlights{};
  // Finished as a quick recording; forces `camera` off.
  bool quick = false;

  friend bool operator==(const StartOptions&, const StartOptions&) = default;
};

constexpr auto json_record(json::Tag<StartOptions>) {
  using O = StartOptions;
  return json::record<O>("StartOptions", json::optional("displayId", &O::display_id),
                         json::optional("source", &O::source), json::defaulted("systemAudio", &O::system_audio),
                         json::defaulted("microphone", &O::microphone),
                         json::optional("microphoneDeviceId", &O::microphone_device_id),
                         json::defaulted("camera", &O::camera), json::optional("title", &O::title),
                         json::optional("clickHighlights", &O::click_highlights), json::defaulted("quick", &O::quick));
}

}  // namespace vantorix::recording
