#pragma once

#include "common/json/json.h"
#include "settings/capture.h"
#include "settings/stack_settings.h"

#include <vector>

namespace vantorix::settings {

namespace json = common::json;

// One card of the capture stack as the stack window draws it.
struct StackCard {
  Capture capture;
  bool pinned = false;

  friend bool operator==(const StackCard&, const StackCard&) = default;
};

constexpr auto json_record(json::Tag<StackCard>) {
  return json::record<StackCard>("StackCard", json::required("capture", &StackCard::capture),
                                 json::required("pinned", &StackCard::pinned));
}

// The payload of the event that tells the stack window what to show (written compact).
struct CaptureStackChanged {
  std::vector<StackCard> cards;
  StackSettings settings;
  bool collapsed = false;

  friend bool operator==(const CaptureStackChanged&, const CaptureStackChanged&) = default;
};

constexpr auto json_record(json::Tag<CaptureStackChanged>) {
  return json::record<CaptureStackChanged>("CaptureStackChanged", json::required("cards", &CaptureStackChanged::cards),
                                           json::required("settings", &CaptureStackChanged::settings),
                                           json::required("collapsed", &CaptureStackChanged::collapsed));
}

}  // namespace vantorix::settings
