#pragma once

#include "app/system/system_services.h"
#include "common/json/json.h"

#include <string>
#include <vector>

namespace vantorix::app {

// One microphone as list_microphones answers it; "id" is what a recording names to use it.
struct Microphone {
  std::string id;
  std::string name;
  bool is_default = false;
};

constexpr auto json_record(common::json::Tag<Microphone>) {
  namespace json = common::json;
  return json::record<Microphone>("Microphone", json::required("id", &Microphone::id),
                                  json::required("name", &Microphone::name),
                                  json::required("isDefault", &Microphone::is_default));
}

// The system's audio inputs in its order, those without an id or a name left out, with at most
// one default: the first that the system marks. Empty when the sound server cannot be asked.
// Never fails.
std::vector<Microphone> list_microphones(SystemServices& services);

}  // namespace vantorix::app
