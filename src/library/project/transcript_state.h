#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::library {

namespace json = common::json;

inline constexpr std::string_view kTranscriptPending = "pending";
inline constexpr std::string_view kTranscriptDone = "done";
inline constexpr std::string_view kTranscriptError = "error";

// The state of a project's transcript, as transcription and the cloud import write it.
struct TranscriptState {
  std::string status;  // "pending", "done" or "error"
  std::optional<std::string> engine;
  std::optional<std::string> language;
  std::optional<std::string> error;  // the sentence shown while `status` is "error"
  std::uint64_t word_count = 0;
  std::uint64_t updated_at = 0;
  json::Value unknown_members;

  friend bool operator==(const TranscriptState&, const TranscriptState&) = default;
};

constexpr auto json_record(json::Tag<TranscriptState>) {
  using S = TranscriptState;
  return json::record<S>("TranscriptState", json::required("status", &S::status), json::defaulted("engine", &S::engine),
                         json::defaulted("language", &S::language), json::defaulted("error", &S::error),
                         json::defaulted("wordCount", &S::word_count), json::defaulted("updatedAt", &S::updated_at))
      .keeping_unknown_members(&S::unknown_members);
}

}  // namespace vantorix::library
