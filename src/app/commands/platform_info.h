#pragma once

#include "common/json/json.h"

#include <string>

namespace vantorix::app::commands {

// The platform features the interface may offer; every one is available in this build.
struct PlatformFeatures {
  bool recording = true;
  bool screenshots = true;
  bool scroll_capture = true;
  bool text_recognition = true;
  bool local_transcription = true;
  bool keystrokes = true;
  bool sop_capture = true;
};

constexpr auto json_record(common::json::Tag<PlatformFeatures>) {
  namespace json = common::json;
  return json::record<PlatformFeatures>(
      "PlatformFeatures", json::required("recording", &PlatformFeatures::recording),
      json::required("screenshots", &PlatformFeatures::screenshots),
      json::required("scrollCapture", &PlatformFeatures::scroll_capture),
      json::required("textRecognition", &PlatformFeatures::text_recognition),
      json::required("localTranscription", &PlatformFeatures::local_transcription),
      json::required("keystrokes", &PlatformFeatures::keystrokes),
      json::required("sopCapture", &PlatformFeatures::sop_capture));
}

// The reply of platform_info. Every window's start waits for it. "os" names the platform this
// build runs on: the interface's words for keys and system places follow it.
struct PlatformInfo {
  std::string os = "linux";
  PlatformFeatures features;
};

constexpr auto json_record(common::json::Tag<PlatformInfo>) {
  namespace json = common::json;
  return json::record<PlatformInfo>("PlatformInfo", json::required("os", &PlatformInfo::os),
                                    json::required("features", &PlatformInfo::features));
}

// Reads nothing and cannot fail.
PlatformInfo platform_info();

}  // namespace vantorix::app::commands
