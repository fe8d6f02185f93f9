#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::app {

namespace json = common::json;

// Why updates are off for the run.
enum class UpdateOffReason { DebugBuild, NotConfigured };

constexpr auto json_enum(json::Tag<UpdateOffReason>) {
  return json::variants<UpdateOffReason>(
      {{UpdateOffReason::DebugBuild, "debug_build"}, {UpdateOffReason::NotConfigured, "not_configured"}});
}

enum class UpdatePhase { Idle, Checking, UpToDate, Downloading, Ready, RestartHeld, Installing, Error };

constexpr auto json_enum(json::Tag<UpdatePhase>) {
  return json::variants<UpdatePhase>({{UpdatePhase::Idle, "idle"},
                                      {UpdatePhase::Checking, "checking"},
                                      {UpdatePhase::UpToDate, "up_to_date"},
                                      {UpdatePhase::Downloading, "downloading"},
                                      {UpdatePhase::Ready, "ready"},
                                      {UpdatePhase::RestartHeld, "restart_held"},
                                      {UpdatePhase::Installing, "installing"},
                                      {UpdatePhase::Error, "error"}});
}

// What the interface shows of the update service (the About section, the banner). The default
// value is the record of a status that cannot be read.
struct UpdateStatus {
  bool enabled = false;
  std::optional<UpdateOffReason> off_reason;
  std::string current_version;
  UpdatePhase phase = UpdatePhase::Idle;
  std::optional<std::string> version;  // of the update the last successful check found
  std::optional<std::string> notes;    // when not blank
  std::optional<std::string> date;     // the manifest's "pub_date" as written, when a string
  std::optional<double> progress;      // 0 to 1, only while downloading
  std::optional<std::string> error;    // the last failure's sentence
  std::optional<std::uint64_t> last_checked_at;  // Unix ms at which the server last answered

  friend bool operator==(const UpdateStatus&, const UpdateStatus&) = default;
};

constexpr auto json_record(json::Tag<UpdateStatus>) {
  using S = UpdateStatus;
  return json::record<S>("UpdateStatus", json::required("enabled", &S::enabled),
                         json::optional("offReason", &S::off_reason),
                         json::required("currentVersion", &S::current_version), json::required("phase", &S::phase),
                         json::optional("version", &S::version), json::optional("notes", &S::notes),
                         json::optional("date", &S::date), json::optional("progress", &S::progress),
                         json::optional("error", &S::error), json::optional("lastCheckedAt", &S::last_checked_at));
}

}  // namespace vantorix::app
