#pragma once

#include "common/json/json.h"
#include "common/result.h"

#include <filesystem>
#include <string_view>

namespace vantorix::settings {

namespace json = common::json;

inline constexpr std::string_view kStackStateFileName = "capture-stack-state.json";

// Whether the capture stack is shown collapsed (`capture-stack-state.json`).
struct StackState {
  bool collapsed = false;

  friend bool operator==(const StackState&, const StackState&) = default;
};

constexpr auto json_record(json::Tag<StackState>) {
  return json::record<StackState>("StackState", json::defaulted("collapsed", &StackState::collapsed));
}

// `capture-stack-state.json` of the data folder; not collapsed when it is missing or does not read.
StackState load_stack_state(const std::filesystem::path& data_folder);
// Replaces `capture-stack-state.json` with the pretty record; a File error leaves the old file.
common::Result<void> write_stack_state(const std::filesystem::path& data_folder, const StackState& state);

}  // namespace vantorix::settings
