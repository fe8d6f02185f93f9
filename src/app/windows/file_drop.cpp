/*
 * Turns a drag of files into a JSON event for one window, and translates drag phases to and from
 * their names. Both directions read the same table, so they cannot disagree.
 */
#include "app/windows/file_drop.h"

#include "app/startup/application.h"
#include "common/json/value.h"

#include <array>
#include <utility>

namespace vantorix::app {

namespace {

constexpr std::array<std::pair<FileDropPhase, std::string_view>, 4> kPhaseNames{{
    {FileDropPhase::Enter, "enter"},
    {FileDropPhase::Over, "over"},
    {FileDropPhase::Leave, "leave"},
    {FileDropPhase::Drop, "drop"},
}};

}  // namespace

std::optional<FileDropPhase> parse_file_drop_phase(std::string_view name) {
  for (const auto& [phase, phase_name] : kPhaseNames) {
    if (phase_name == name) return phase;
  }
  // The match is exact, including case; other text gives no phase.
  return std::nullopt;
}

std::string_view file_drop_phase_name(FileDropPhase phase) {
  for (const auto& [known, name] : kPhaseNames) {
    if (known == phase) return name;
  }
  // Reached only by a value missing from the table, so a new phase needs its row there or it is
  // reported as a drop.
  return "drop";
}

void deliver_file_drop(Application& app, std::string_view label, const FileDrop& drop) {
  // Starts as an array, so a phase without paths still sends an empty list.
  common::json::Value paths = common::json::Value::array();
  for (const std::string& path : drop.paths) paths.as_array().emplace_back(path);
  common::json::Value payload = common::json::Value::object();
  payload.set("type", std::string(file_drop_phase_name(drop.phase)));
  payload.set("paths", std::move(paths));
  app.events().emit_to(label, kFileDropEvent, payload);
}

}  // namespace vantorix::app
