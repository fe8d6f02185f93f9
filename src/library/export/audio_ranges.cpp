/*
 * Parses a JSON list of time ranges into ranges sorted by start that neither overlap nor touch. An
 * entry of the wrong shape rejects the whole text, while a range that is merely unusable is
 * dropped. The merge is a single pass that compares with the last result only, so it needs the
 * sort before it.
 */
#include "library/export/audio_ranges.h"

#include "common/json/json.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace vantorix::library {
namespace {

namespace json = common::json;

std::optional<double> number_of(const json::Value* value) {
  if (value == nullptr || !value->is_number()) return std::nullopt;
  return value->to_f64();
}

std::optional<SourceRange> range_of(const json::Value& entry) {
  std::optional<double> start;
  std::optional<double> end;
  // {"startMs": 0, "endMs": 500} and [0, 500] give the same range.
  if (entry.is_object()) {
    start = number_of(entry.find("startMs"));
    end = number_of(entry.find("endMs"));
  } else if (entry.is_array() && entry.as_array().size() == 2) {
    start = number_of(&entry.as_array()[0]);
    end = number_of(&entry.as_array()[1]);
  }
  if (!start || !end) return std::nullopt;
  return SourceRange{*start, *end, {}};
}

}  // namespace

common::Result<std::vector<SourceRange>> parse_audio_ranges_header(std::string_view text) {
  const auto invalid = [] { return common::AppError::message(std::string(kInvalidAudioRanges)); };
  auto parsed = json::parse(text);
  if (!parsed || !parsed->is_array()) return invalid();

  std::vector<SourceRange> ranges;
  for (const auto& entry : parsed->as_array()) {
    auto range = range_of(entry);
    if (!range) return invalid();
    if (!std::isfinite(range->start_ms) || !std::isfinite(range->end_ms)) continue;
    range->start_ms = std::max(range->start_ms, 0.0);
    // Measured after the clamp: -50 to 0.5 becomes 0 to 0.5 and is dropped, as is a reversed
    // range.
    if (range->end_ms - range->start_ms < 1) continue;
    ranges.push_back(*range);
  }
  std::stable_sort(ranges.begin(), ranges.end(),
                   [](const SourceRange& a, const SourceRange& b) { return a.start_ms < b.start_ms; });

  std::vector<SourceRange> merged;
  for (const auto& range : ranges) {
    if (!merged.empty() && range.start_ms <= merged.back().end_ms) {
      // The larger end wins, so 0 to 1000 followed by 200 to 500 stays 0 to 1000.
      merged.back().end_ms = std::max(merged.back().end_ms, range.end_ms);
    } else {
      merged.push_back(range);
    }
  }
  return merged;
}

}  // namespace vantorix::library
