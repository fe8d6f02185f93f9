/*
 * Maps transcript times from the recording to an edit in which the kept ranges play back to back.
 * The ranges are first given their places on the edited timeline; then each word, or each segment
 * when there are no words, is matched to the one range it overlaps best. Words are regrouped into
 * new segments as they are mapped, because a cut can split an old segment.
 */
#include "transcription/transcript_remap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vantorix::transcription {
namespace {

// A usable range with its place on the edited timeline.
struct PlacedRange {
  double start;
  double end;
  // The edited time at which `start` plays: the summed length of the usable ranges before this
  // one.
  double offset;
};

struct Mapped {
  std::size_t range;
  std::uint64_t start;
  std::uint64_t end;
};

// The given order is the playing order. Ranges 1000 to 3000 and 5000 to 6000 get the offsets 0 and
// 2000.
std::vector<PlacedRange> usable_ranges(std::span<const KeptRange> kept) {
  std::vector<PlacedRange> ranges;
  double offset = 0;
  for (const KeptRange& range : kept) {
    // A NaN edge fails the comparison, so such a range is never usable.
    if (!(range.start < range.end)) continue;
    ranges.push_back({range.start, range.end, offset});
    offset += range.end - range.start;
  }
  return ranges;
}

std::uint64_t whole_milliseconds(double value) {
  const double rounded = std::round(value);
  // Also catches NaN. The next check is needed because casting a double beyond the target's range
  // is undefined.
  if (!(rounded > 0)) return 0;
  if (rounded >= 18446744073709551615.0) return UINT64_MAX;
  return static_cast<std::uint64_t>(rounded);
}

// With a range of 1000 to 3000 at offset 0, an item of 2600 to 3200 overlaps by 400; its length
// 600 is within twice that, so it maps to 1600 to 2000. An item of 2800 to 3400 overlaps by 200,
// and 600 exceeds 400, so it is dropped.
std::optional<Mapped> map_to_edit(const std::vector<PlacedRange>& ranges, std::uint64_t item_start,
                                  std::uint64_t item_end) {
  if (ranges.empty()) return std::nullopt;
  const auto start = static_cast<double>(item_start);
  const auto end = static_cast<double>(item_end);
  std::size_t best = 0;
  double best_score = -INFINITY;
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    const double overlap = std::min(ranges[k].end, end) - std::max(ranges[k].start, start);
    // Lets a zero-length item that starts inside a range score 0.5; its length counts as 1 below,
    // which just passes the half rule. The end is exclusive, so a start on a shared edge belongs
    // to the later range.
    const double bonus = ranges[k].start <= start && start < ranges[k].end ? 0.5 : 0.0;
    const double score = std::max(overlap, bonus);
    // At equal scores the later range wins.
    if (score >= best_score) {
      best_score = score;
      best = k;
    }
  }
  if (!(best_score > 0)) return std::nullopt;
  const PlacedRange& range = ranges[best];
  const double length = std::max(end - start, 1.0);
  if (std::min(range.end - range.start, length) > 2 * best_score) return std::nullopt;
  const auto place = [&](double t) { return std::clamp(t, range.start, range.end) - range.start + range.offset; };
  return Mapped{best, whole_milliseconds(place(start)), whole_milliseconds(place(end))};
}

// A single forward pass: the source segment index never moves back, so words are expected in order
// of start.
std::optional<RemappedTranscript> regroup_words(const TranscriptFile& file, const std::vector<PlacedRange>& ranges) {
  RemappedTranscript out;
  std::size_t segment = 0;
  std::size_t current_segment = 0;
  std::size_t current_range = 0;
  bool had_gap = false;
  for (const TimedText& word : file.words) {
    while (segment + 1 < file.segments.size() && file.segments[segment + 1].start <= word.start) ++segment;
    const auto mapped = map_to_edit(ranges, word.start, word.end);
    if (!mapped) {
      // A dropped word closes the current segment, so text from either side of it is not joined.
      had_gap = true;
      continue;
    }
    if (out.segments.empty() || had_gap || segment != current_segment || mapped->range != current_range) {
      out.segments.push_back({mapped->start, mapped->end, word.text});
      current_segment = segment;
      current_range = mapped->range;
    } else {
      TimedText& joined = out.segments.back();
      joined.text += ' ';
      joined.text += word.text;
      joined.end = std::max(joined.end, mapped->end);
    }
    out.words.push_back({mapped->start, mapped->end, word.text});
    had_gap = false;
  }
  if (out.segments.empty()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<RemappedTranscript> remap_transcript_to_edit(const TranscriptFile& file,
                                                           std::span<const KeptRange> kept) {
  const auto ranges = usable_ranges(kept);
  if (ranges.empty()) return std::nullopt;
  // When there are words they alone decide: if none of them maps, the result is none, without
  // falling back to the segments.
  if (!file.words.empty()) return regroup_words(file, ranges);
  RemappedTranscript out;
  for (const TimedText& segment : file.segments) {
    if (const auto mapped = map_to_edit(ranges, segment.start, segment.end)) {
      out.segments.push_back({mapped->start, mapped->end, segment.text});
    }
  }
  if (out.segments.empty()) return std::nullopt;
  return out;
}

}  // namespace vantorix::transcription
